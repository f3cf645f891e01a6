// The closed-line display: walks every line of the board, first for the crosses and then
// for the noughts, and highlights each closed line in three phases around a pause that the
// Control, Escape and Shift keys steer.
#pragma once

#include <cstdint>

#include "game/game_state.h"
#include "platform/image.h"

namespace view {

class ClosedLineDisplay {
 public:
  ClosedLineDisplay(game::GameState& game, platform::Image& image) : g_(game), image_(image) {}

  void ShowClosedLines();
  void WalkClosedLines();
  void AddLineCell(int k);
  void StepHighlight(int k);
  void CheckBoardCell();
  void PaintHighlight();
  void PauseOnLine(int32_t seconds);

 private:
  game::Cell OrientationCell(int k, int32_t t) const;

  game::GameState& g_;
  platform::Image& image_;
};

// Runs the whole display for the board of the game in the picture.
void ShowClosedLines(game::GameState& game, platform::Image& image);

}  // namespace view
