// The board in words and boxes for a screen reader: where a drawn cell lies, what it holds, a
// mark just placed, and the cell's box and centre in the picture.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "game/game_state.h"
#include "shell/ui.h"

namespace shell {

// The place of a drawn cell, short and the same in everything said of the board: the grid, the
// row and the column, «левая 1 2» for Layer 0, Row 0, Col 1; a board cell's with its colour,
// «левая 1 2 красный».
std::string CellPlaceText(const game::Cell& cell);
std::string BoardCellPlaceText(const game::Cell& cell);
// The place, then the colours that hold a mark, with the mark: «левая 1 2. Красный нолик, синий
// крестик.»; «левая 1 2. Пусто.» for a cell without marks.
std::string CellText(const game::GameState& game, const game::Cell& cell);
// A mark of a side (Cross or Nought) in a cell with its colour: «Крестик, правая 3 1 синий».
std::string MarkText(const game::Cell& cell, int32_t side);
// The colour menu's name for a drawn cell: «Цвет нолика, средняя 2 2».
std::string ColourMenuText(const game::Cell& cell);
// The news of a change of the status text: the mark that entered the board since `shown` was
// taken, as MarkText, with «Ответ компьютера. » before it when it is the computer's answer
// (Program::ComputerAnswering); empty when no mark has changed. `shown` becomes the board as it
// is.
std::string MarkNews(const game::GameState& game, std::array<int32_t, game::CellCount>& shown,
                     bool computersAnswer);
// A line of a side (Cross or Nought) as the closed-line display shows it: «Диагональ ноликов.
// левая 1 1 красный. …» with each of its three cells and colours.
std::string LineText(int32_t side, const std::array<game::Cell, 3>& cells);
// The board as a table of three rows and nine columns, three per grid: the words of a column,
// «левая сетка, столбец 1».
std::string BoardColumnText(int32_t column);

// The bounding box of a drawn cell's parallelogram in picture coordinates: 80 px wide and 121 px
// high (each side spans 60 px, the right one 60 px higher than the left; the bottom grid line
// belongs to the bottom row).
struct Box {
  int32_t Left = 0;
  int32_t Top = 0;
  int32_t Width = 0;
  int32_t Height = 0;
  friend bool operator==(const Box&, const Box&) = default;
};
Box CellBox(const game::Cell& cell);
// The centre of a drawn cell's parallelogram, a point that the hit test gives to that cell.
Point CellCentre(const game::Cell& cell);

// The drawn cells as a grid for the keyboard and a screen reader: three rows of nine, each row
// left to right over the three grids, three cells of each. A cell's place in the grid counts
// row by row from 0.
inline constexpr int GridRows = 3;
inline constexpr int GridColumns = 9;
inline constexpr int GridCells = GridRows * GridColumns;
int GridIndex(const game::Cell& cell);
// The drawn cell (Colour 0) at a place of the grid.
game::Cell GridCell(int index);
// The moves of the focus in the grid: Left and Right one cell along the row of nine, from one
// grid into the next, Up and Down one row, Home and End to the ends of the row.
enum class GridMove { Left, Right, Up, Down, Home, End };
// The place a move goes to from `index`; a move past the grid's edge stays.
int GridStep(int index, GridMove move);

}  // namespace shell
