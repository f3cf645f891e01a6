#include "game/computer.h"

#include <array>
#include <cstdint>
#include <optional>

#include "game/count.h"
#include "game/line_table.h"

namespace game {
namespace {

// What a tentative Cross in an Empty cell changes on one line through it, indexed by
// 9 * axes + 3x + y - 5 for a line along 1 to 4 axes whose two other cells hold x and y, as
// five 12-bit fields: points the crosses win, and the line's weight among the two-cross and
// the one-cross open lines after and before the cross. A line with a Nought in it changes
// nothing: it stays out of the open lines, and as the tried cell was Empty it was no closed
// line of noughts. The lines through one cell weigh at most 108 in all, so no field overflows
// into the next.
enum ProbeField { kCrossPoints, kTwoAfter, kTwoBefore, kOneAfter, kOneBefore };

constexpr uint64_t FieldUnit(ProbeField field) {
  return uint64_t{1} << (12 * static_cast<int>(field));
}

constexpr int32_t FieldOf(uint64_t sum, ProbeField field) {
  return static_cast<int32_t>((sum >> (12 * static_cast<int>(field))) & 0xFFF);
}

constexpr std::array<uint64_t, 36> BuildProbeChanges(bool perAxis) {
  std::array<uint64_t, 36> changes{};
  for (int32_t axes = 1; axes <= 4; ++axes) {
    for (int32_t x = -1; x <= 1; ++x) {
      for (int32_t y = -1; y <= 1; ++y) {
        uint64_t change = 0;
        if (x != Nought && y != Nought) {
          const int32_t crosses = (x == Cross ? 1 : 0) + (y == Cross ? 1 : 0);
          const uint64_t weight = static_cast<uint64_t>(axes);
          const uint64_t points = perAxis ? weight : 1;
          change += crosses == 2 ? points * FieldUnit(kCrossPoints) : 0;
          change += crosses == 1 ? weight * FieldUnit(kTwoAfter) : 0;
          change += crosses == 2 ? weight * FieldUnit(kTwoBefore) : 0;
          change += crosses == 0 ? weight * FieldUnit(kOneAfter) : 0;
          change += crosses == 1 ? weight * FieldUnit(kOneBefore) : 0;
        }
        changes[9 * axes + 3 * x + y - 5] = change;
      }
    }
  }
  return changes;
}

// Indexed by whether closed lines score one point per axis (0) or one point each (1).
constexpr std::array<std::array<uint64_t, 36>, 2> kProbeChanges = {BuildProbeChanges(true),
                                                                   BuildProbeChanges(false)};

// Each cell's value from the totals of the board as it stands (standing) and the change that a
// cross makes on the lines through that cell; the same values as a whole count of every try, on a
// board of marks and Empty cells. CrossTwoLines and CrossOneLines are left as the count of
// the last try would leave them; the board is not touched.
void ValueFromLinesThroughCells(GameState& g, int32_t savedCross, const LineTotals& standing) {
  const std::array<uint64_t, 36>& changes = kProbeChanges[g.InUse.AnyLineOnePoint == 0 ? 0 : 1];
  const int32_t* board = g.Board;
  int32_t lastEmpty = -1;
  int32_t two = 0;
  int32_t one = 0;
  for (int32_t i = 0; i < CellCount; ++i) {
    if (board[i] != Empty) {
      g.MoveValues[i] = -1;
      continue;
    }
    uint64_t sum = 0;
    for (int32_t e = kLinesThroughCells.start[i]; e < kLinesThroughCells.start[i + 1]; ++e) {
      const LineThroughCell& line = kLinesThroughCells.entries[e];
      sum += changes[9 * line.axes + 3 * board[line.others[0]] + board[line.others[1]] - 5];
      KeepScalar(sum);
    }
    const int32_t cross = standing.cross + FieldOf(sum, kCrossPoints);
    two = standing.two + FieldOf(sum, kTwoAfter) - FieldOf(sum, kTwoBefore);
    one = standing.one + FieldOf(sum, kOneAfter) - FieldOf(sum, kOneBefore);
    g.MoveValues[i] = (cross - savedCross) * 400 + two * 20 + one;
    lastEmpty = i;
  }
  if (lastEmpty >= 0) {
    g.ComputerChoice = CellAt(lastEmpty);
    g.CrossTwoLines = two;
    g.CrossOneLines = one;
  }
}

// Each cell's value from a whole count with a tentative cross in it; any cell values.
void ValueByWholeCounts(GameState& g, int32_t savedCross) {
  for (int32_t i = 0; i < CellCount; ++i) {
    if (g.Board[i] != Empty) {
      g.MoveValues[i] = -1;
      continue;
    }
    g.ComputerChoice = CellAt(i);
    g.Board[i] = Cross;
    CountLines(g, CountProbe);
    g.MoveValues[i] = (g.CrossScore - savedCross) * 400 + g.CrossTwoLines * 20 + g.CrossOneLines;
    g.Board[i] = Empty;
  }
}

}  // namespace

std::optional<Cell> ComputerMove(GameState& g) {
  const int32_t savedCross = g.CrossScore;
  const int32_t savedNought = g.NoughtScore;
  if (const std::optional<LineTotals> standing =
          CountSoundBoard(g.Board, g.InUse.AnyLineOnePoint)) {
    ValueFromLinesThroughCells(g, savedCross, *standing);
  } else {
    ValueByWholeCounts(g, savedCross);
  }
  // Equal values never replace: the last Empty cell of the scan keeps a shared best value,
  // otherwise the lowest index with the best value wins.
  for (int32_t i = 0; i < CellCount; ++i) {
    if (g.MoveValues[CellIndex(g.ComputerChoice)] < g.MoveValues[i]) {
      g.ComputerChoice = CellAt(i);
    }
  }
  g.CrossScore = savedCross;
  g.NoughtScore = savedNought;
  if (g.At(g.ComputerChoice) != Empty) {
    return std::nullopt;
  }
  return g.ComputerChoice;
}

}  // namespace game
