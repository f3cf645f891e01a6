#include "shell/ellipse.h"

#include <cstdint>

namespace shell {

namespace {

// An ellipse centred on the origin, in half pixels, so that a pixel centre's offset from the box's
// centre and both ellipses' semi-axes are whole numbers and every test below is exact.
struct HalfPixelEllipse {
  int64_t a;  // semi-axes, twice their length in pixels
  int64_t b;

  // Whether the point lies on or inside the ellipse: (x / a)^2 + (y / b)^2 <= 1, multiplied out.
  // The box's limit keeps the point's offsets and the semi-axes below 2^15, and so every
  // product below 2^60.
  bool Holds(int64_t x, int64_t y) const { return x * x * b * b + y * y * a * a <= a * a * b * b; }
};

}  // namespace

void RasterEllipse(int left, int top, int right, int bottom, int penWidth,
                   const std::function<void(int x, int y, EllipseCover what)>& cover) {
  const int width = right - left;
  const int height = bottom - top;
  const int pen = penWidth < 1 ? 1 : penWidth;
  if (width < 2 || height < 2 || width + pen > kMaxEllipseExtent ||
      height + pen > kMaxEllipseExtent) {
    return;
  }
  // The ellipse through the outermost pixel centres has the semi-axes (width - 1, height - 1)
  // in half pixels; the pen's band reaches half its width (pen half pixels) to either side.
  const HalfPixelEllipse outer{width - 1 + pen, height - 1 + pen};
  const HalfPixelEllipse inner{width - 1 - pen, height - 1 - pen};
  const bool brush = inner.a > 0 && inner.b > 0;
  // Every pixel centre on or inside the outer ellipse lies within half the pen of the box.
  const int reach = pen / 2;
  for (int y = top - reach; y < bottom + reach; ++y) {
    // The pixel centre's offset from the box's centre, in half pixels.
    const int64_t dy = 2 * int64_t{y} + 1 - top - bottom;
    for (int x = left - reach; x < right + reach; ++x) {
      const int64_t dx = 2 * int64_t{x} + 1 - left - right;
      if (brush && inner.Holds(dx, dy)) {
        cover(x, y, EllipseCover::Brush);
      } else if (outer.Holds(dx, dy)) {
        cover(x, y, EllipseCover::Pen);
      }
    }
  }
}

}  // namespace shell
