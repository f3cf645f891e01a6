// The board picture: where the three slanted grids, the cells and the marks lie, and the
// drawing of the grids and of one mark.
#pragma once

#include "game/game_state.h"
#include "platform/canvas.h"
#include "platform/sysutils.h"

namespace view {

inline constexpr int PictureLeft = 0;
inline constexpr int PictureTop = 29;
inline constexpr int PictureWidth = 993;
inline constexpr int PictureHeight = 529;

// Pen colour of a mark of the given Colour (0 red, 1 green, 2 blue).
platform::Color MarkColour(int32_t colour);

// Draws the three grids with a black pen of width 1, over whatever the picture holds.
void DrawGrids(platform::Canvas& canvas);

// Draws the shape of a mark (two strokes of a cross, or the ellipse of a nought) for a cell,
// with the pen as it is set.
void DrawShape(platform::Canvas& canvas, const game::Cell& cell, int32_t side);

// Draws one mark as a placement does: the pen colour of its Colour, width 3, a cross when
// the side is Cross, otherwise a nought. Leaves the pen at width 3.
void DrawMark(platform::Canvas& canvas, const game::Cell& cell, int32_t side);

// A click that hits no cell.
class EError1 : public platform::Exception {
 public:
  EError1() : platform::Exception("") {}
};

// The drawn cell (Col, Row, Layer) under a picture point whose y lies within 31..389;
// raises EError1 when the point belongs to no cell. Colour is left 0.
game::Cell PickCell(int32_t x, int32_t y);

}  // namespace view
