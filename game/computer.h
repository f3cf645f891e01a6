// The computer player: one move ahead, on the crosses' own lines.
#pragma once

#include <optional>

#include "game/game_state.h"

namespace game {

// Values every Empty cell with a tentative Cross (MoveValues; -1 for every other cell),
// chooses the best into ComputerChoice and restores both scores. Returns the chosen cell, or
// nothing when the choice names no Empty cell: on a board without an Empty cell the choice
// stays as it was.
std::optional<Cell> ComputerMove(GameState& g);

}  // namespace game
