/*
 * Rasterises lines, ellipses and fills into a pixmap at a scale, and keeps a replayable list of
 * operations for the picture on the screen. Canvas first reports an operation in unscaled
 * coordinates, then draws it if it has a pixmap. ScreenPicture lists the operations it is given
 * and draws each through a temporary Canvas, but only once Pixels has made the buffer. Changed
 * pixels are gathered in a ChangedBounds per operation, then in a short list of rectangles that
 * TakeChanged hands over and empties.
 */
#include "shell/canvas.h"

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <utility>

#include "shell/ellipse.h"
#include "shell/layout.h"

namespace shell {

Pixmap::Pixmap(int width, int height, Color fill)
    : width_(width), height_(height), pixels_(static_cast<size_t>(width) * height, Argb(fill)) {}

void Canvas::Report(CanvasOp::Kind kind, int x1, int y1, int x2, int y2) const {
  if (copy_) {
    copy_(CanvasOp{kind, pen_, width_, x1, y1, x2, y2});
  }
}

int Canvas::S(int v) const {
  return scale_ == 1 ? v : layout::Scaled(v, scale_);
}

int Canvas::ScaledWidth() const {
  return std::max(1, S(width_));
}

void Canvas::Draw(const CanvasOp& op) {
  const Color pen = pen_;
  const int width = width_;
  pen_ = op.pen;
  width_ = op.width;
  switch (op.kind) {
    case CanvasOp::Kind::Line:
      MoveTo(op.x1, op.y1);
      LineTo(op.x2, op.y2);
      break;
    case CanvasOp::Kind::Ellipse:
      Ellipse(op.x1, op.y1, op.x2, op.y2);
      break;
    case CanvasOp::Kind::FillRect:
      FillRect(op.x1, op.y1, op.x2, op.y2);
      break;
  }
  // Only colour and width are put back; a Line operation leaves the pen's position at its end.
  pen_ = pen;
  width_ = width;
}

void Canvas::MoveTo(int x, int y) {
  penX_ = x;
  penY_ = y;
}

void Canvas::Spot(int x, int y, int w) {
  // An even width has no middle pixel, so the spot reaches one further right and down: 4 covers -1
  // to 2, while 5 covers -2 to 2.
  const int lo = -((w - 1) / 2);
  const int hi = w / 2;
  for (int dy = lo; dy <= hi; ++dy) {
    for (int dx = lo; dx <= hi; ++dx) {
      // Round spot: distance from the spot's centre in half pixels, (w/2)^2 + w/2 bound.
      const int ex = 2 * dx - (w % 2 == 0 ? 1 : 0);
      const int ey = 2 * dy - (w % 2 == 0 ? 1 : 0);
      // At width 5 the bound is 25 + 4 = 29: a corner, 16 + 16 = 32, is dropped, and its
      // neighbour, 16 + 4 = 20, is painted.
      if (w <= 3 || ex * ex + ey * ey <= w * w + 2 * (w / 2)) {
        Plot(x + dx, y + dy, pen_);
      }
    }
  }
}

void Canvas::LineTo(int x, int y) {
  Report(CanvasOp::Kind::Line, penX_, penY_, x, y);
  if (pixmap_ == nullptr) {
    // The pen moves even when nothing is drawn, so that the next line is reported from the right
    // start.
    penX_ = x;
    penY_ = y;
    Changed();
    return;
  }
  const int w = ScaledWidth();
  // The end points are scaled, not the length, so lines that share a point still meet at one pixel
  // at every scale.
  int x0 = S(penX_);
  int y0 = S(penY_);
  const int x1 = S(x);
  const int y1 = S(y);
  const int dx = std::abs(x1 - x0);
  const int dy = -std::abs(y1 - y0);
  const int sx = x0 < x1 ? 1 : -1;
  const int sy = y0 < y1 ? 1 : -1;
  // Bresenham's error term with dy negative, which serves all directions; when both tests below
  // pass, the step is diagonal.
  int err = dx + dy;
  // Stopping before the end point leaves it unpainted, and a line of no length paints nothing.
  while (x0 != x1 || y0 != y1) {
    Spot(x0, y0, w);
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
  Changed();
}

void Canvas::Ellipse(int x1, int y1, int x2, int y2) {
  Report(CanvasOp::Kind::Ellipse, x1, y1, x2, y2);
  if (pixmap_ == nullptr) {
    Changed();
    return;
  }
  x1 = S(x1);
  y1 = S(y1);
  x2 = S(x2);
  y2 = S(y2);
  if (x1 > x2) {
    std::swap(x1, x2);
  }
  if (y1 > y2) {
    std::swap(y1, y2);
  }
  // Tested after scaling, so the same box may be skipped at a small scale and drawn at a larger
  // one.
  if (x2 - x1 < 2 || y2 - y1 < 2) {
    return;
  }
  RasterEllipse(x1, y1, x2, y2, ScaledWidth(), [this](int x, int y, EllipseCover what) {
    Plot(x, y, what == EllipseCover::Pen ? pen_ : brush_);
  });
  Changed();
}

void Canvas::FillRect(int x1, int y1, int x2, int y2) {
  Report(CanvasOp::Kind::FillRect, x1, y1, x2, y2);
  if (pixmap_ == nullptr) {
    Changed();
    return;
  }
  x1 = S(x1);
  y1 = S(y1);
  x2 = S(x2);
  y2 = S(y2);
  const int left = std::max(std::min(x1, x2), 0);
  const int right = std::min(std::max(x1, x2), pixmap_->Width());
  const int top = std::max(std::min(y1, y2), 0);
  const int bottom = std::min(std::max(y1, y2), pixmap_->Height());
  const uint32_t argb = Pixmap::Argb(brush_);
  // A rectangle wholly outside the picture can leave right below left after clipping; the test
  // keeps std::fill from getting a reversed range.
  for (int y = top; left < right && y < bottom; ++y) {
    std::fill(pixmap_->Row(y) + left, pixmap_->Row(y) + right, argb);
  }
  if (changed_ != nullptr) {
    // Unlike Plot, this records the whole clipped rectangle, even where pixels already had the
    // brush's colour. Add ignores an empty one.
    changed_->Add(left, top, right, bottom);
  }
  Changed();
}

const Pixmap& ScreenPicture::Pixels() const {
  if (!made_) {
    Make();
  }
  return pixmap_;
}

void ScreenPicture::Make() const {
  pixmap_ = Pixmap(0, 0);  // the old buffer goes before the new one is made
  pixmap_ = Pixmap(layout::Scaled(width_, scale_), layout::Scaled(height_, scale_));
  made_ = true;
  for (size_t i = 0; i < ops_.size(); ++i) {
    Draw(i);
  }
  // The buffer is new, so the bounds collected while replaying give way to one rectangle of the
  // whole picture.
  changed_.clear();
  changed_.push_back(ChangedBounds{0, 0, pixmap_.Width(), pixmap_.Height()});
}

bool ScreenPicture::SetScale(double scale) {
  if (scale == scale_) {
    return false;
  }
  scale_ = scale;
  // Without a buffer the scale is only noted, and Pixels draws at it later. The operations are
  // kept unscaled, so repeated changes add up no rounding.
  if (made_) {
    Make();
  }
  return true;
}

void ScreenPicture::Add(const CanvasOp& op) {
  // Such a fill hides all that was drawn before, so dropping the older operations keeps the list
  // short without altering a replay. The corners may come in either order, hence min and max.
  if (op.kind == CanvasOp::Kind::FillRect && std::min(op.x1, op.x2) <= 0 &&
      std::min(op.y1, op.y2) <= 0 && std::max(op.x1, op.x2) >= width_ &&
      std::max(op.y1, op.y2) >= height_) {
    ops_.clear();
  }
  ops_.push_back(op);
  if (made_) {
    Draw(ops_.size() - 1);
  }
}

std::vector<layout::Rect> ScreenPicture::TakeChanged() {
  std::vector<layout::Rect> rects;
  rects.reserve(changed_.size());
  for (const ChangedBounds& b : changed_) {
    rects.push_back(b.AsRect());
  }
  changed_.clear();
  return rects;
}

void ScreenPicture::AddChanged(ChangedBounds bounds) const {
  constexpr size_t kMostRects = 8;
  if (bounds.Empty()) {
    return;
  }
  // Whatever the new bounds touch is merged into them, until they touch nothing.
  for (bool merged = true; merged;) {
    merged = false;
    for (size_t i = 0; i < changed_.size(); ++i) {
      const ChangedBounds& c = changed_[i];
      // With right and bottom excluded, <= also joins rectangles that merely share an edge.
      if (c.left <= bounds.right && bounds.left <= c.right && c.top <= bounds.bottom &&
          bounds.top <= c.bottom) {
        bounds.Add(c.left, c.top, c.right, c.bottom);
        changed_.erase(changed_.begin() + static_cast<std::ptrdiff_t>(i));
        merged = true;
        // The erase ends the life of c and shifts the list, and the grown bounds may now touch
        // rectangles already passed, so the search starts again.
        break;
      }
    }
  }
  // With eight rectangles already apart, a ninth folds them all into one, so the list never holds
  // more than eight.
  if (changed_.size() >= kMostRects) {
    for (const ChangedBounds& c : changed_) {
      bounds.Add(c.left, c.top, c.right, c.bottom);
    }
    changed_.clear();
  }
  changed_.push_back(bounds);
}

void ScreenPicture::Draw(size_t index) const {
  Canvas canvas(pixmap_, scale_);
  ChangedBounds changed;
  canvas.SetChanged(&changed);
  const CanvasOp& op = ops_[index];
  canvas.Draw(op);
  // A white pen that erases a mark's emphasis misses the grid lines at 1, but its wider scaled
  // spots can reach them: the grid lines drawn before it are drawn again.
  if (scale_ != 1 && op.kind != CanvasOp::Kind::FillRect && op.pen == clWhite) {
    // Only operations before this one are searched, so no line is drawn ahead of its turn in a
    // replay. The same canvas draws them, so their pixels widen the same bounds.
    for (size_t i = 0; i < index; ++i) {
      const CanvasOp& line = ops_[i];
      if (line.kind == CanvasOp::Kind::Line && line.pen == clBlack && line.width == 1) {
        canvas.Draw(line);
      }
    }
  }
  AddChanged(changed);
}

}  // namespace shell
