// Counting the closed lines of both sides and the crosses' open lines.
#pragma once

#include <cstdint>
#include <optional>

#include "game/game_state.h"

namespace game {

inline constexpr int32_t CountReport = 0;     // count for the score report, which the caller shows
inline constexpr int32_t CountAfterMove = 1;  // count after a placement, silently
inline constexpr int32_t CountProbe = 2;      // count a tentative cross, silently

// What a count gives.
struct LineTotals {
  int32_t cross = 0;   // CrossScore
  int32_t nought = 0;  // NoughtScore
  int32_t two = 0;     // CrossTwoLines
  int32_t one = 0;     // CrossOneLines
};

// The count of a board whose every cell holds Cross, Nought or Empty, under the scoring rule
// that anyLineOnePoint selects; nothing for a board with any other cell value.
std::optional<LineTotals> CountSoundBoard(const int32_t* board, int32_t anyLineOnePoint);

// Rebuilds CrossScore, NoughtScore, CrossTwoLines and CrossOneLines from the board alone. It
// shows nothing in any mode: after CountReport the caller shows the score report.
void CountLines(GameState& g, int32_t mode);

}  // namespace game
