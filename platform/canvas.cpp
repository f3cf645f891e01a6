/*
 * Paints lines, ellipses and filled rectangles into the caller's QImage, which must outlive the
 * canvas. Each drawing call reports its arguments as given, before corners are sorted or clipped,
 * so a shape too small to paint is still reported. Lines are set pixel by pixel through Spot,
 * while the other shapes go through a QPainter.
 */
#include "platform/canvas.h"

#include <QPainter>
#include <algorithm>
#include <cstdlib>
#include <utility>

namespace platform {
namespace {
QColor ToQColor(Color c) {
  return QColor(c.R, c.G, c.B);
}
}  // namespace

void Canvas::Report(CanvasOp::Kind kind, int x1, int y1, int x2, int y2) const {
  if (observer_) {
    observer_(CanvasOp{kind, pen_, width_, x1, y1, x2, y2});
  }
  if (onChange_) {
    onChange_();
  }
}

void Canvas::MoveTo(int x, int y) {
  penX_ = x;
  penY_ = y;
}

void Canvas::Spot(int x, int y) {
  const QRgb rgb = qRgb(pen_.R, pen_.G, pen_.B);
  const int w = width_;
  // The range holds exactly w offsets: width 3 gives -1 to 1, width 4 gives -1 to 2.
  const int lo = -((w - 1) / 2);
  const int hi = w / 2;
  for (int dy = lo; dy <= hi; ++dy) {
    const int py = y + dy;
    if (py < 0 || py >= bitmap_.height()) {
      continue;
    }
    // The cast needs a bitmap with 32 bits per pixel.
    auto* line = reinterpret_cast<QRgb*>(bitmap_.scanLine(py));
    for (int dx = lo; dx <= hi; ++dx) {
      const int px = x + dx;
      if (px < 0 || px >= bitmap_.width()) {
        continue;
      }
      // Round spot: distance from the spot's centre in half pixels, (w/2)^2 + w/2 bound.
      const int ex = 2 * dx - (w % 2 == 0 ? 1 : 0);
      const int ey = 2 * dy - (w % 2 == 0 ? 1 : 0);
      // Width 5 drops only its four corners, where 16 + 16 exceeds 25 + 4.
      if (w <= 3 || ex * ex + ey * ey <= w * w + 2 * (w / 2)) {
        line[px] = rgb;
      }
    }
  }
}

void Canvas::LineTo(int x, int y) {
  Report(CanvasOp::Kind::Line, penX_, penY_, x, y);
  int x0 = penX_;
  int y0 = penY_;
  const int dx = std::abs(x - x0);
  const int dy = -std::abs(y - y0);
  const int sx = x0 < x ? 1 : -1;
  const int sy = y0 < y ? 1 : -1;
  // err decides whether a step moves along x, y or both. From (0,0) to (3,1) it starts at 2 and
  // paints (0,0), (1,0) and (2,1).
  int err = dx + dy;
  while (x0 != x || y0 != y) {
    Spot(x0, y0);
    const int e2 = 2 * err;
    if (e2 >= dy) {
      err += dy;
      x0 += sx;
    }
    if (e2 <= dx) {
      err += dx;
      y0 += sy;
    }
  }
  penX_ = x;
  penY_ = y;
}

void Canvas::Ellipse(int x1, int y1, int x2, int y2) {
  Report(CanvasOp::Kind::Ellipse, x1, y1, x2, y2);
  if (x1 > x2) {
    std::swap(x1, x2);
  }
  if (y1 > y2) {
    std::swap(y1, y2);
  }
  if (x2 - x1 < 2 || y2 - y1 < 2) {
    return;
  }
  QPainter p(&bitmap_);
  p.setRenderHint(QPainter::Antialiasing, false);
  // Width 0 is Qt's cosmetic pen, one pixel wide.
  p.setPen(
      QPen(ToQColor(pen_), width_ == 1 ? 0 : width_, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.setBrush(ToQColor(brush_));
  // Qt's stroked ellipse covers one pixel more than the rectangle's width and height.
  p.drawEllipse(QRect(x1, y1, x2 - x1 - 1, y2 - y1 - 1));
}

void Canvas::FillRect(int x1, int y1, int x2, int y2) {
  Report(CanvasOp::Kind::FillRect, x1, y1, x2, y2);
  // This QRect constructor includes its second corner, hence the minus 1: from 2 to 5 fills 2, 3
  // and 4.
  const QRect area = QRect(QPoint(std::min(x1, x2), std::min(y1, y2)),
                           QPoint(std::max(x1, x2) - 1, std::max(y1, y2) - 1))
                         .intersected(bitmap_.rect());
  if (area.isEmpty()) {
    return;
  }
  QPainter p(&bitmap_);
  p.fillRect(area, ToQColor(brush_));
}

}  // namespace platform
