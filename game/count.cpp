#include "game/count.h"

#include <array>
#include <cstddef>
#include <optional>

#include "game/line_table.h"
#include "game/lines.h"
#include "platform/services.h"
#include "platform/sysutils.h"

namespace game {
namespace {

// Every admitted combination in the order of the walk (d1, d2, d3 outermost, then c3, c2,
// c1), each in orientations 1 to 4: the three cells of the line and whether the
// orientation scores when every closed line counts one point.
struct LineTable {
  std::array<std::array<uint8_t, 3>, 500> cells{};
  std::array<int32_t, 500> firstAxis{};
  std::array<int32_t, 500> axes{};  // the number of axes the line runs along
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
        table.axes[n] = 1 + (d[0] != 0) + (d[1] != 0) + (d[2] != 0);
      }
    }
    return true;
  });
  return table;
}

constexpr LineTable kLines = BuildLineTable();

// A count on a sound board codes each cell as its value AND 5 (Cross 1, Nought 5, Empty 0), so
// that the sum over a line's three cells, 0..15, tells the number of crosses and noughts in it
// (crosses + 5 × noughts). Three lines are looked up at once, with their codes as the three
// digits of a base-16 number.

// What a line with code s adds, as four 8-bit fields: closed for the crosses, closed for the
// noughts, two crosses and no nought, one cross and no nought. The lines of one group are at
// most 108, so no field overflows into the next.
constexpr uint32_t kClosedCross = 1;
constexpr uint32_t kClosedNought = uint32_t{1} << 8;
constexpr uint32_t kTwoCrosses = uint32_t{1} << 16;
constexpr uint32_t kOneCross = uint32_t{1} << 24;

constexpr uint32_t LineValue(int32_t code) {
  uint32_t e = 0;
  for (int32_t noughts = 0; noughts <= 3; ++noughts) {
    for (int32_t crosses = 0; crosses + noughts <= 3; ++crosses) {
      if (crosses + 5 * noughts == code) {
        e += crosses == 3 ? kClosedCross : 0;
        e += noughts == 3 ? kClosedNought : 0;
        e += noughts == 0 && crosses == 2 ? kTwoCrosses : 0;
        e += noughts == 0 && crosses == 1 ? kOneCross : 0;
      }
    }
  }
  return e;
}

constexpr std::array<uint32_t, 4096> BuildTripleValues() {
  std::array<uint32_t, 4096> values{};
  for (int32_t code = 0; code < 4096; ++code) {
    values[code] = LineValue(code & 15) + LineValue((code >> 4) & 15) + LineValue(code >> 8);
  }
  return values;
}

constexpr std::array<uint32_t, 4096> kTripleValues = BuildTripleValues();
static_assert(LineValue(3) == kClosedCross && LineValue(15) == kClosedNought &&
              LineValue(2) == kTwoCrosses && LineValue(1) == kOneCross && LineValue(7) == 0 &&
              LineValue(0) == 0);

template <size_t N>
int32_t LineCode(const int32_t (&coded)[N], const BoardLine& line) {
  return coded[line.cells[0]] + coded[line.cells[1]] + coded[line.cells[2]];
}

// The count step by step, for every line in every orientation along which it runs, as the
// rule gives it; it takes any cell values, including those of a damaged board.
void CountEveryOrientation(GameState& g) {
  // A line's sum is added only where it scores: always when closed lines score per axis,
  // else only in the orientation of the line's first running axis.
  const int32_t perAxis = g.AnyLineOnePoint == 0 ? 1 : 0;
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
    outside |= static_cast<uint32_t>(static_cast<int64_t>(board[i]) + 1) > 2 ? 1U : 0U;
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
    uint32_t sum = 0;
    int32_t i = kAxisGroupStart[group];
    const int32_t end = kAxisGroupStart[group + 1];
    for (; i + 3 <= end; i += 3) {
      const int32_t code = LineCode(coded, kBoardLines[i]) +
                           (LineCode(coded, kBoardLines[i + 1]) << 4) +
                           (LineCode(coded, kBoardLines[i + 2]) << 8);
      sum += kTripleValues[code];
      KeepScalar(sum);
    }
    for (; i < end; ++i) {
      sum += kTripleValues[LineCode(coded, kBoardLines[i])];
    }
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
  if (const std::optional<LineTotals> totals = CountSoundBoard(g.Board, g.AnyLineOnePoint)) {
    g.CrossScore = totals->cross;
    g.NoughtScore = totals->nought;
    g.CrossTwoLines = totals->two;
    g.CrossOneLines = totals->one;
  } else {
    CountEveryOrientation(g);
  }
  if (mode == CountReport) {
    platform::Sys().MessageDlg(platform::MsgKind::Information,
                               ScoreReportText(g.CrossScore, g.NoughtScore));
  }
}

std::string ScoreReportText(int32_t crossScore, int32_t noughtScore) {
  std::string text;
  if (crossScore > noughtScore) {
    text = "Выигрывают крестики\rX: ";
  } else if (crossScore == noughtScore) {
    text = "Ничья\rX: ";
  } else {
    text = "Выигрывают нолики\rX: ";
  }
  return text + platform::IntToStr(crossScore) + "; 0: " + platform::IntToStr(noughtScore);
}

}  // namespace game
