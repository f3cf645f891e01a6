// The computer player: one move ahead, on the crosses' own lines.
#pragma once

#include "game/game_state.h"

namespace game {

// The one placement routine, through which the computer hands over its chosen cell.
class MarkPlacer {
 public:
  virtual void PlaceMark() = 0;

 protected:
  ~MarkPlacer() = default;
};

// Values every Empty cell with a tentative Cross, chooses the best, restores both scores,
// sets ComputerMoving and lets the placement put the mark into ComputerChoice.
void ComputerMove(GameState& g, MarkPlacer& placer);

}  // namespace game
