// A drawn cell pressed without the mouse: from the keyboard or by a screen reader.
#pragma once

#include "game/game_state.h"
#include "shell/program.h"

namespace shell {

// A click at the cell's centre, as the mouse's would be there: the colour menu opens for the
// cell, and a colour chosen places the mark. Afterwards the mouse's own last position counts
// again, unless the mouse has moved over the picture while the click ran.
void PressCell(Program& program, const game::Cell& cell);

}  // namespace shell
