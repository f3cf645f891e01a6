/*
 * Lends the shared cursor position to one Click at the cell's centre, then puts it back if it is
 * still at that centre.
 */
#include "shell/press_cell.h"

#include <cstdint>

#include "shell/board_text.h"

namespace shell {

void PressCell(Program& program, const game::Cell& cell) {
  const game::GameState& g = program.Game();
  const int32_t mouseX = g.CursorX;
  const int32_t mouseY = g.CursorY;
  const Point centre = CellCentre(cell);
  program.MouseMove(centre.X, centre.Y);
  program.Click();
  if (g.CursorX == centre.X && g.CursorY == centre.Y) {
    program.MouseMove(mouseX, mouseY);
  }
}

}  // namespace shell
