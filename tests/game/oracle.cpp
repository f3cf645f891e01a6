/*
 * Builds the winning lines by brute force and scores a board against them, cell by cell.
 * OracleLines fills its table on the first call and hands the same one out afterwards; Recount
 * walks it for every count, so it keeps nothing between boards.
 */
#include "tests/game/oracle.h"

namespace testing_support {

const std::vector<OracleLine>& OracleLines() {
  static const std::vector<OracleLine> lines = [] {
    std::vector<OracleLine> result;
    // Per axis: 0, 1, 2 constant; 3 rising; 4 falling. Each line is met twice (once from
    // either end); keep the one whose first running axis rises.
    for (int code = 0; code < 625; ++code) {
      int pattern[4];
      int rest = code;
      for (int& p : pattern) {
        p = rest % 5;
        rest /= 5;
      }
      int axes = 0;
      int first = -1;
      for (const int p : pattern) {
        if (p >= 3) {
          ++axes;
          if (first < 0) {
            first = p;
          }
        }
      }
      // Of the 625 patterns, 81 run along no axis, and half of the other 544 start with a falling
      // axis, which leaves 272. Code 3 gives {3, 0, 0, 0}: cells (0,0,0,0), (1,0,0,0), (2,0,0,0).
      if (axes == 0 || first != 3) {
        continue;
      }
      OracleLine line{{}, axes};
      for (int t = 0; t < 3; ++t) {
        int coord[4];
        for (int a = 0; a < 4; ++a) {
          coord[a] = pattern[a] < 3 ? pattern[a] : (pattern[a] == 3 ? t : 2 - t);
        }
        line.cells[t] = game::CellIndex(coord[0], coord[1], coord[2], coord[3]);
      }
      result.push_back(line);
    }
    return result;
  }();
  return lines;
}

OracleCount Recount(const game::GameState& g, int32_t anyLineOnePoint) {
  OracleCount r;
  for (const OracleLine& l : OracleLines()) {
    int crosses = 0;
    int noughts = 0;
    for (const int idx : l.cells) {
      crosses += g.Board[idx] == game::Cross ? 1 : 0;
      noughts += g.Board[idx] == game::Nought ? 1 : 0;
    }
    // The flag flattens closed lines alone; two and one below stay weighted by axes.
    const int points = anyLineOnePoint == 0 ? l.axes : 1;
    r.cross += crosses == 3 ? points : 0;
    r.nought += noughts == 3 ? points : 0;
    r.two += (noughts == 0 && crosses == 2) ? l.axes : 0;
    r.one += (noughts == 0 && crosses == 1) ? l.axes : 0;
  }
  return r;
}

}  // namespace testing_support
