// The closed-line display: walks every line of the board, first for the crosses and then
// for the noughts, and highlights each closed line in three phases around a pause that the
// Control, Escape and Shift keys steer.
#pragma once

#include <cstdint>

#include "game/game_state.h"
#include "shell/canvas.h"
#include "shell/ui.h"

namespace shell {

class ClosedLineDisplay {
 public:
  ClosedLineDisplay(game::GameState& game, Canvas& canvas, Ui& ui)
      : g_(game), canvas_(canvas), ui_(ui) {}

  // The crosses' walk, then the noughts'; Shift+Escape ends the display at the next step.
  void ShowClosedLines();
  void PauseOnLine(int32_t seconds);

 private:
  // One side's walk over every combination; false when Shift+Escape ended it.
  bool WalkClosedLines();
  void AddLineCell(int k);
  void HighlightLine(int k);
  void PaintHighlight();
  void CheckBoardCell();
  game::Cell OrientationCell(int k, int32_t t) const;

  game::GameState& g_;
  Canvas& canvas_;
  Ui& ui_;
};

// Runs the whole display for the board of the game in the picture.
void ShowClosedLines(game::GameState& game, Canvas& canvas, Ui& ui);

}  // namespace shell
