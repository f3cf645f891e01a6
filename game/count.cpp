#include "game/count.h"

#include <array>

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

// Each line once, grouped by the number of axes it runs along (1 to 4): 108, 108, 48 and 8
// lines. A line scores once per axis, or once, and its open-line tallies count once per axis.
struct LineGroups {
  std::array<std::array<uint8_t, 3>, 108> lines[4]{};
  int count[4]{};
};

constexpr LineGroups BuildLineGroups() {
  LineGroups groups;
  for (int n = 0; n < 500; ++n) {
    if (kLines.firstAxis[n] != 0) {
      const int group = kLines.axes[n] - 1;
      groups.lines[group][groups.count[group]++] = kLines.cells[n];
    }
  }
  return groups;
}

constexpr LineGroups kGroups = BuildLineGroups();
static_assert(kGroups.count[0] == 108 && kGroups.count[1] == 108 && kGroups.count[2] == 48 &&
              kGroups.count[3] == 8);

// What a line with cell values a, b, c adds, indexed by 9a + 3b + c + 13, as four 16-bit
// fields: closed for the crosses, closed for the noughts, two crosses and no nought, one
// cross and no nought.
constexpr uint64_t kClosedCross = 1;
constexpr uint64_t kClosedNought = uint64_t{1} << 16;
constexpr uint64_t kTwoCrosses = uint64_t{1} << 32;
constexpr uint64_t kOneCross = uint64_t{1} << 48;

constexpr std::array<uint64_t, 27> BuildLineValues() {
  std::array<uint64_t, 27> values{};
  for (int code = 0; code < 27; ++code) {
    const int v[3] = {code / 9 - 1, code / 3 % 3 - 1, code % 3 - 1};
    int crosses = 0;
    int noughts = 0;
    for (const int x : v) {
      crosses += x == 1 ? 1 : 0;
      noughts += x == -1 ? 1 : 0;
    }
    uint64_t e = 0;
    e += crosses == 3 ? kClosedCross : 0;
    e += noughts == 3 ? kClosedNought : 0;
    e += noughts == 0 && crosses == 2 ? kTwoCrosses : 0;
    e += noughts == 0 && crosses == 1 ? kOneCross : 0;
    values[code] = e;
  }
  return values;
}

constexpr std::array<uint64_t, 27> kLineValues = BuildLineValues();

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

bool OnlyMarksAndEmpty(const int32_t* board) {
  uint32_t outside = 0;
  for (int i = 0; i < CellCount; ++i) {
    outside |= static_cast<uint32_t>(static_cast<int64_t>(board[i]) + 1) > 2 ? 1U : 0U;
  }
  return outside == 0;
}

}  // namespace

void CountLines(GameState& g, int32_t mode) {
  const int32_t* board = g.Board;
  if (OnlyMarksAndEmpty(board)) {
    // With cell values -1, 0 and +1 every orientation of a line gives the same result, so
    // each line is looked at once and weighted by the number of its axes.
    const int32_t perAxis = g.AnyLineOnePoint == 0 ? 1 : 0;
    int32_t cross = 0;
    int32_t nought = 0;
    int32_t two = 0;
    int32_t one = 0;
    for (int group = 0; group < 4; ++group) {
      uint64_t sum = 0;
      const auto& lines = kGroups.lines[group];
      for (int i = 0; i < kGroups.count[group]; ++i) {
        sum +=
            kLineValues[9 * board[lines[i][0]] + 3 * board[lines[i][1]] + board[lines[i][2]] + 13];
      }
      const int32_t axes = group + 1;
      const int32_t points = perAxis != 0 ? axes : 1;
      cross += static_cast<int32_t>(sum & 0xFFFF) * points;
      nought += static_cast<int32_t>((sum >> 16) & 0xFFFF) * points;
      two += static_cast<int32_t>((sum >> 32) & 0xFFFF) * axes;
      one += static_cast<int32_t>(sum >> 48) * axes;
    }
    g.CrossScore = cross;
    g.NoughtScore = nought;
    g.CrossTwoLines = two;
    g.CrossOneLines = one;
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
