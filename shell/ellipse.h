// Ellipses drawn pixel for pixel without a toolkit, so that every front end shows the same picture.
#pragma once

#include <functional>

namespace shell {

// What an ellipse covers at one pixel: the pen's outline, or the brush inside it.
enum class EllipseCover { Pen, Brush };

// Calls cover(x, y, what) once for every pixel that the ellipse inscribed in the box from
// (left, top) to (right, bottom) covers (right and bottom excluded, left < right, top < bottom),
// outlined by a solid round pen of penWidth >= 1 and filled inside; the caller clips. A box less
// than 2 pixels wide or high covers nothing. Made for the board's marks at every scale: a wide
// pen needs a box about as wide as it is high and more than twice as wide as the pen.
void RasterEllipse(int left, int top, int right, int bottom, int penWidth,
                   const std::function<void(int x, int y, EllipseCover what)>& cover);

}  // namespace shell
