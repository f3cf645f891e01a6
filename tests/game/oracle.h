// The 272 lines of the board straight from their definition, for checking the count.
#pragma once

#include <array>
#include <vector>

#include "game/game_state.h"

namespace testing_support {

struct OracleLine {
  std::array<int, 3> cells;  // cell indices
  int axes;                  // number of axes the line runs along
};

// Three cells in which every coordinate either stays the same or runs 0, 1, 2 (or 2, 1, 0),
// not all staying the same; each line once.
const std::vector<OracleLine>& OracleLines();

struct OracleCount {
  int cross = 0, nought = 0, two = 0, one = 0;
};

OracleCount Recount(const game::GameState& g, int32_t anyLineOnePoint);

}  // namespace testing_support
