// Counting the closed lines of both sides and the crosses' open lines.
#pragma once

#include <cstdint>
#include <string>

#include "game/game_state.h"

namespace game {

inline constexpr int32_t CountReport = 0;     // count, then show the score report
inline constexpr int32_t CountAfterMove = 1;  // count after a placement, silently
inline constexpr int32_t CountProbe = 2;      // count a tentative cross, silently

// Rebuilds CrossScore, NoughtScore, CrossTwoLines and CrossOneLines from the board alone.
void CountLines(GameState& g, int32_t mode);

// The score report's text for the scores as they stand.
std::string ScoreReportText(int32_t crossScore, int32_t noughtScore);

}  // namespace game
