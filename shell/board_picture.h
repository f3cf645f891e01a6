// The board picture: where the three slanted grids, the cells and the marks lie, and the
// drawing of the grids and of one mark.
#pragma once

#include <optional>

#include "game/game_state.h"
#include "shell/canvas.h"
#include "shell/layout.h"

namespace shell {

// The picture's place in the main window's client area, under the tool bar, and its size.
inline constexpr int PictureLeft = layout::Picture.x;
inline constexpr int PictureTop = layout::Picture.y;
inline constexpr int PictureWidth = layout::Picture.width;
inline constexpr int PictureHeight = layout::Picture.height;

// A rectangle far larger than the picture: filling it wipes the whole picture whatever its
// size.
inline constexpr int WipeExtent = 10000;

// The band of picture rows that a click is tested in: rows up to the top of the grids' highest
// corner and from their lowest corner down (y <= 30 or y >= 390) are ignored at once.
inline constexpr int ClickBandTop = 30;
inline constexpr int ClickBandBottom = 390;

// Pen colour of a mark of the given Colour (0 red, 1 green, 2 blue).
Color MarkColour(int32_t colour);

// Draws the three grids with a black pen of width 1, over whatever the picture holds.
void DrawGrids(Canvas& canvas);

// Draws the shape of a mark (two strokes of a cross, or the ellipse of a nought) for a cell,
// with the pen as it is set.
void DrawShape(Canvas& canvas, const game::Cell& cell, int32_t side);

// Draws one mark as a placement does: the pen colour of its Colour, width 3, a cross when
// the side is Cross, otherwise a nought. Leaves the pen at width 3.
void DrawMark(Canvas& canvas, const game::Cell& cell, int32_t side);

// The drawn cell (Col, Row, Layer) under a picture point, or nothing when the point belongs
// to no cell. Colour is left 0.
std::optional<game::Cell> PickCell(int32_t x, int32_t y);
// The same test at a point between the picture's pixels (a pixel's coordinates are its centre):
// for whole numbers it is PickCell.
std::optional<game::Cell> PickCellAt(double x, double y);
// The drawn cell under the centre of a pixel of the picture shown at a scale (1 at 96 dots per
// inch). Mapping the pixel's centre, not a picture pixel it falls in, puts every screen pixel
// beside a drawn line into the cell on its own side of the line, at every scale.
std::optional<game::Cell> PickShownCell(int32_t x, int32_t y, double scale);

}  // namespace shell
