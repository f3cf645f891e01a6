/*
 * Lends the program's mouse cursor to one synthetic click at a cell's centre.
 */
#include "shell/press_cell.h"

#include <cstdint>

#include "shell/board_text.h"

namespace shell {

void PressCell(Program& program, const game::Cell& cell) {
  const game::GameState& g = program.Game();
  const Program::Cursor mouse = program.MouseCursor();
  const Point centre = CellCentre(cell);
  program.MouseMove(centre.X, centre.Y);
  program.Click();
  // MouseMove cleared onScreen, so a set flag or other coordinates mean the mouse moved during the
  // click.
  if (!program.MouseCursor().onScreen && g.CursorX == centre.X && g.CursorY == centre.Y) {
    program.SetMouseCursor(mouse);
  }
}

}  // namespace shell
