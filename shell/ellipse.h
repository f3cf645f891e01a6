// Ellipses drawn pixel for pixel without a toolkit, so that every front end shows the same picture.
#pragma once

#include <functional>

namespace shell {

// What an ellipse covers at one pixel: the pen's ring, or the brush inside it.
enum class EllipseCover { Pen, Brush };

// Calls cover(x, y, what) once for every pixel that the ellipse of the box from (left, top) to
// (right, bottom) covers (right and bottom excluded, left < right, top < bottom), outlined by a
// pen of penWidth >= 1 and filled inside with the brush, row by row from the top; the caller
// clips.
//
// The ellipse of the box has the box's centre and passes through the centres of the box's
// outermost pixels: its semi-axes are a = (right - left - 1) / 2 and b = (bottom - top - 1) / 2.
// A pen of width w covers the pixels whose centres lie in the band between the two ellipses of
// the same centre whose semi-axes are the ellipse's grown by w / 2 and shrunk by w / 2: on or
// inside the larger one (a + w/2, b + w/2) and outside the smaller one (a - w/2, b - w/2). The
// brush covers the pixels whose centres lie on or inside the smaller one; when the pen is as
// wide as the ellipse (w >= 2a or w >= 2b), there is no smaller ellipse and no brush.
//
// So a pen of width 1 keeps exactly to the box, a wider one is centred on the ellipse and reaches
// at most w / 2 (rounded down) past the box on each side, wherever there is brush the ring is w
// pixels wide across the middle row and column, the ring and the brush together are the larger
// ellipse with no gap between them, and the pixels are the same mirrored left to right and top
// to bottom. For a circle the ring is the pixels whose centres lie within w / 2 of it (those
// just w / 2 inside are brush); for the board's marks, boxes a little higher than wide, it
// differs from that only for centres less than 1/20 pixel from the band's edges.
//
// A box less than 2 pixels wide or high covers nothing, and so does one whose width or height
// and pen add up to more than kMaxEllipseExtent.
inline constexpr int kMaxEllipseExtent = 32000;
void RasterEllipse(int left, int top, int right, int bottom, int penWidth,
                   const std::function<void(int x, int y, EllipseCover what)>& cover);

}  // namespace shell
