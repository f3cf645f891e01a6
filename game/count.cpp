#include "game/count.h"

#include <array>
#include <optional>

#include "game/line_table.h"
#include "game/lines.h"

namespace game {
namespace {

// Every admitted combination in the order of the walk (d1, d2, d3 outermost, then c3, c2,
// c1), each in orientations 1 to 4: the three cells of the line and whether the
// orientation scores when every closed line counts one point.
struct LineTable {
  std::array<std::array<uint8_t, 3>, 500> cells{};
  std::array<int32_t, 500> firstAxis{};
};

constexpr LineTable BuildLineTable() {
  LineTable table;
  int n = 0;
  ForEachCombination([&](const int32_t d[3], const int32_t c[3]) {
    if (Admitted(d, c)) {
      for (int o = 1; o <= 4; ++o, ++n) {
        for (int32_t t = 0; t <= 2; ++t) {
          table.cells[n][t] = static_cast<uint8_t>(CellIndex(LineCell(o, d, c, t)));
        }
        table.firstAxis[n] = FirstRunningAxis(o, d) ? 1 : 0;
      }
    }
    return true;
  });
  return table;
}

constexpr LineTable kLines = BuildLineTable();

// On a board of marks and Empty cells the count codes each cell as its value AND 5 (Cross 1,
// Nought 5, Empty 0), so that the sum over a line's three cells, crosses + 5 * noughts, tells
// what the line holds: 3 closed for the crosses, 15 closed for the noughts, 2 two crosses and
// no nought, 1 one cross and no nought.
constexpr int32_t kCodeClosedCross = 3;
constexpr int32_t kCodeClosedNought = 15;
constexpr int32_t kCodeTwoCrosses = 2;
constexpr int32_t kCodeOneCross = 1;
static_assert((Cross & 5) == 1 && (Nought & 5) == 5 && (Empty & 5) == 0);

// Four lines are compared at once, one in each lane.
using Lanes = int32_t __attribute__((vector_size(16)));

int32_t LineCode(const int32_t* coded, const BoardLine& line) {
  return coded[line.cells[0]] + coded[line.cells[1]] + coded[line.cells[2]];
}

// The count step by step, for every line in every orientation along which it runs, as the
// rule gives it; it takes any cell values, including those of a damaged board.
void CountEveryOrientation(GameState& g) {
  // A line's sum is added only where it scores: always when closed lines score per axis,
  // else only in the orientation of the line's first running axis.
  const int32_t perAxis = g.InUse.AnyLineOnePoint == 0 ? 1 : 0;
  int32_t cross = 0;
  int32_t nought = 0;
  int32_t two = 0;
  int32_t one = 0;
  const int32_t* board = g.Board;
  for (int i = 0; i < 500; ++i) {
    const int32_t a = board[kLines.cells[i][0]];
    const int32_t b = board[kLines.cells[i][1]];
    const int32_t c = board[kLines.cells[i][2]];
    const int32_t adds = perAxis | kLines.firstAxis[i];
    // The running sum is tested after every step.
    const int32_t s2 = a + b;
    const int32_t s3 = s2 + c;
    cross += adds * ((a == 3) + (s2 == 3) + (s3 == 3));
    nought += adds * ((a == -3) + (s2 == -3) + (s3 == -3));
    const int32_t open = (a >= 0) & (b >= 0) & (c >= 0);
    const int32_t crosses = (a == 1) + (b == 1) + (c == 1);
    two += open & (crosses == 2);
    one += open & (crosses == 1);
  }
  g.CrossScore = cross;
  g.NoughtScore = nought;
  g.CrossTwoLines = two;
  g.CrossOneLines = one;
}

}  // namespace

std::optional<LineTotals> CountSoundBoard(const int32_t* board, int32_t anyLineOnePoint) {
  int32_t coded[CellCount];
  uint32_t outside = 0;
  for (int32_t i = 0; i < CellCount; ++i) {
    outside |= static_cast<uint32_t>(board[i]) + 1U > 2U ? ~0U : 0U;
    coded[i] = board[i] & 5;
  }
  if (outside != 0) {
    return std::nullopt;
  }
  // With cell values -1, 0 and +1 every orientation of a line gives the same result, so each
  // line is looked at once and weighted by the number of its axes.
  const bool perAxis = anyLineOnePoint == 0;
  LineTotals totals;
  for (int32_t group = 0; group < 4; ++group) {
    // A comparison gives -1 in the lanes where it holds.
    Lanes cross{};
    Lanes nought{};
    Lanes two{};
    Lanes one{};
    for (int32_t i = kAxisGroupStart[group]; i < kAxisGroupStart[group + 1]; i += 4) {
      const Lanes code = {LineCode(coded, kBoardLines[i]), LineCode(coded, kBoardLines[i + 1]),
                          LineCode(coded, kBoardLines[i + 2]), LineCode(coded, kBoardLines[i + 3])};
      cross += code == kCodeClosedCross;
      nought += code == kCodeClosedNought;
      two += code == kCodeTwoCrosses;
      one += code == kCodeOneCross;
    }
    // A lane holds at most 27 lines, the four lanes at most 108: the four tallies go into the
    // four bytes of one sum.
    const Lanes packed = -(cross + (nought << 8) + (two << 16) + (one << 24));
    const uint32_t sum = static_cast<uint32_t>(packed[0] + packed[1] + packed[2] + packed[3]);
    const int32_t axes = group + 1;
    const int32_t points = perAxis ? axes : 1;
    totals.cross += static_cast<int32_t>(sum & 0xFF) * points;
    totals.nought += static_cast<int32_t>((sum >> 8) & 0xFF) * points;
    totals.two += static_cast<int32_t>((sum >> 16) & 0xFF) * axes;
    totals.one += static_cast<int32_t>(sum >> 24) * axes;
  }
  return totals;
}

void CountLines(GameState& g, int32_t mode) {
  if (const std::optional<LineTotals> totals = CountSoundBoard(g.Board, g.InUse.AnyLineOnePoint)) {
    g.CrossScore = totals->cross;
    g.NoughtScore = totals->nought;
    g.CrossTwoLines = totals->two;
    g.CrossOneLines = totals->one;
  } else {
    CountEveryOrientation(g);
  }
  // The count is the same in every mode; the caller of CountReport shows the report.
  (void)mode;
}

}  // namespace game
