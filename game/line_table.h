// The 272 lines of the board as flat tables of cell indices, built at compile time from the
// combinations of lines.h: every line once, and for every cell the lines that pass through it.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "game/game_state.h"
#include "game/lines.h"

namespace game {

inline constexpr int32_t LineCount = 272;
inline constexpr std::size_t LineCellCount = 816;  // three cells for each line

// A line's three cells, in the order of the walk, and the number of axes it runs along.
struct BoardLine {
  std::array<uint8_t, 3> cells{};
  uint8_t axes = 0;
};

// Every line once, grouped by the number of axes it runs along (1 to 4: 108, 108, 48 and 8
// lines), each group in the order of the walk. Group k (0..3) holds the lines from
// kAxisGroupStart[k] up to kAxisGroupStart[k + 1].
inline constexpr std::array<int32_t, 5> kAxisGroupStart = {0, 108, 216, 264, 272};

constexpr std::array<BoardLine, LineCount> BuildBoardLines() {
  std::array<BoardLine, LineCount> lines{};
  std::array<int32_t, 4> next = {kAxisGroupStart[0], kAxisGroupStart[1], kAxisGroupStart[2],
                                 kAxisGroupStart[3]};
  ForEachCombination([&](const int32_t d[3], const int32_t c[3]) {
    if (Admitted(d, c)) {
      for (int o = 1; o <= 4; ++o) {
        // Each line is met in every orientation along whose axis it runs; take it once.
        if (!FirstRunningAxis(o, d)) {
          continue;
        }
        const int32_t axes = 1 + (d[0] != 0) + (d[1] != 0) + (d[2] != 0);
        BoardLine& line = lines[next[axes - 1]++];
        for (int32_t t = 0; t <= 2; ++t) {
          line.cells[t] = static_cast<uint8_t>(CellIndex(LineCell(o, d, c, t)));
        }
        line.axes = static_cast<uint8_t>(axes);
      }
    }
    return true;
  });
  return lines;
}

inline constexpr std::array<BoardLine, LineCount> kBoardLines = BuildBoardLines();

constexpr bool EveryGroupFull() {
  for (int32_t k = 0; k < 4; ++k) {
    for (int32_t i = kAxisGroupStart[k]; i < kAxisGroupStart[k + 1]; ++i) {
      if (kBoardLines[i].axes != k + 1) {
        return false;
      }
    }
  }
  return true;
}
static_assert(EveryGroupFull());
// The count takes the lines of a group four at a time.
static_assert(kAxisGroupStart[1] % 4 == 0 && kAxisGroupStart[2] % 4 == 0 &&
              kAxisGroupStart[3] % 4 == 0 && kAxisGroupStart[4] % 4 == 0);

// A line seen from one of its cells: the two other cells and the number of axes.
struct LineThroughCell {
  std::array<uint8_t, 2> others{};
  uint8_t axes = 0;
};

// For cell i, the lines through it are entries start[i] up to start[i + 1] (from 15 lines at a
// corner to 40 at the centre; three entries for each line in all).
struct LinesThroughCells {
  std::array<int32_t, CellCount + 1> start{};
  std::array<LineThroughCell, LineCellCount> entries{};
};

constexpr LinesThroughCells BuildLinesThroughCells() {
  LinesThroughCells table;
  std::array<int32_t, CellCount> lineCount{};
  for (const BoardLine& line : kBoardLines) {
    for (const uint8_t cell : line.cells) {
      ++lineCount[cell];
    }
  }
  for (int32_t i = 0; i < CellCount; ++i) {
    table.start[i + 1] = table.start[i] + lineCount[i];
  }
  std::array<int32_t, CellCount> next{};
  for (int32_t i = 0; i < CellCount; ++i) {
    next[i] = table.start[i];
  }
  for (const BoardLine& line : kBoardLines) {
    for (int t = 0; t < 3; ++t) {
      LineThroughCell& entry = table.entries[next[line.cells[t]]++];
      entry.others = {line.cells[(t + 1) % 3], line.cells[(t + 2) % 3]};
      entry.axes = line.axes;
    }
  }
  return table;
}

inline constexpr LinesThroughCells kLinesThroughCells = BuildLinesThroughCells();

static_assert(kLinesThroughCells.start[CellCount] == 3 * LineCount);
static_assert(LineCellCount == std::size_t{3} * LineCount);
static_assert(kLinesThroughCells.start[1] - kLinesThroughCells.start[0] == 15);
static_assert(kLinesThroughCells.start[41] - kLinesThroughCells.start[40] == 40);

// Stands in a loop over these tables to keep the compiler from vectorising it: without
// gather instructions it would read the cells through element-wise extractions, which is
// slower than the plain loop.
template <typename T>
inline void KeepScalar(T& value) {
#if defined(__GNUC__)
  __asm__("" : "+r"(value));
#endif
}

}  // namespace game
