#include "shell/ellipse.h"

#include <algorithm>
#include <cmath>

namespace shell {

// Provisional: pixel centres tested against the outline's distance.
void RasterEllipse(int left, int top, int right, int bottom, int penWidth,
                   const std::function<void(int x, int y, EllipseCover what)>& cover) {
  const double cx = (left + right - 1) / 2.0 + 0.5;
  const double cy = (top + bottom - 1) / 2.0 + 0.5;
  const double a = (right - left - 1) / 2.0;
  const double b = (bottom - top - 1) / 2.0;
  const double half = penWidth / 2.0;
  const int m = penWidth;
  for (int y = top - m; y < bottom + m; ++y) {
    for (int x = left - m; x < right + m; ++x) {
      const double px = x + 0.5 - cx;
      const double py = y + 0.5 - cy;
      const double r = std::sqrt((px * px) / (a * a) + (py * py) / (b * b));
      const double dist = (r - 1.0) * std::min(a, b);
      if (std::abs(dist) <= std::max(half, 0.5)) {
        cover(x, y, EllipseCover::Pen);
      } else if (r < 1.0) {
        cover(x, y, EllipseCover::Brush);
      }
    }
  }
}

}  // namespace shell
