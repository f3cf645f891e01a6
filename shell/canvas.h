// The board picture's pixels and the drawing into them, with the conventions the picture
// relies on: a line leaves its end point unpainted, an ellipse takes two corners in either
// order and excludes the right and bottom edges, a fill paints with the brush clipped to the
// picture. Everything is aliased and rasterised here, so every front end shows the same
// pixels; a front end only copies them to the screen.
#pragma once

#include <climits>
#include <cstdint>
#include <functional>
#include <vector>

#include "shell/layout.h"

namespace shell {

struct Color {
  uint8_t R = 0;
  uint8_t G = 0;
  uint8_t B = 0;
  friend bool operator==(const Color&, const Color&) = default;
};

inline constexpr Color clBlack{0, 0, 0};
inline constexpr Color clRed{255, 0, 0};
inline constexpr Color clGreen{0, 128, 0};
inline constexpr Color clBlue{0, 0, 255};
inline constexpr Color clWhite{255, 255, 255};

// A picture of 32-bit pixels, 0xFFRRGGBB, row by row from the top, with no padding.
class Pixmap {
 public:
  Pixmap(int width, int height, Color fill = clWhite);
  int Width() const { return width_; }
  int Height() const { return height_; }
  uint32_t Pixel(int x, int y) const { return pixels_[Index(x, y)]; }
  void SetPixel(int x, int y, uint32_t argb) { pixels_[Index(x, y)] = argb; }
  void Fill(Color c) { pixels_.assign(pixels_.size(), Argb(c)); }
  bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }
  const uint32_t* Data() const { return pixels_.data(); }
  uint32_t* Row(int y) { return pixels_.data() + static_cast<size_t>(y) * width_; }
  friend bool operator==(const Pixmap&, const Pixmap&) = default;

  static constexpr uint32_t Argb(Color c) {
    return 0xFF000000U | (uint32_t{c.R} << 16) | (uint32_t{c.G} << 8) | c.B;
  }

 private:
  size_t Index(int x, int y) const { return static_cast<size_t>(y) * width_ + x; }
  int width_;
  int height_;
  std::vector<uint32_t> pixels_;
};

// The smallest rectangle around the pixels changed, right and bottom edges excluded.
struct ChangedBounds {
  int left = INT_MAX;
  int top = INT_MAX;
  int right = INT_MIN;
  int bottom = INT_MIN;
  bool Empty() const { return left >= right || top >= bottom; }
  void Add(int x, int y) { Add(x, y, x + 1, y + 1); }
  void Add(int l, int t, int r, int b) {
    if (l < r && t < b) {
      left = l < left ? l : left;
      top = t < top ? t : top;
      right = r > right ? r : right;
      bottom = b > bottom ? b : bottom;
    }
  }
  layout::Rect AsRect() const { return {left, top, right - left, bottom - top}; }
};

// One drawing operation, as reported to the copy (Canvas::SetCopy).
struct CanvasOp {
  enum class Kind { Line, Ellipse, FillRect } kind = Kind::Line;
  Color pen;
  int width = 1;
  int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};

class Canvas {
 public:
  // A canvas whose coordinates and pen widths are those of the picture at 96 dots per inch,
  // drawn into a pixmap at a scale (1 at 96 dots per inch): every coordinate is scaled to the
  // nearest pixel and every pen width too (at least 1), and then rasterised as at 1.
  explicit Canvas(Pixmap& pixmap, double scale = 1) : pixmap_(&pixmap), scale_(scale) {}
  // A canvas that draws nothing itself: it only reports its operations (SetCopy) to the
  // picture that draws them, keeping the pen and its position.
  Canvas() = default;
  double Scale() const { return scale_; }

  void SetPenColor(Color c) { pen_ = c; }
  Color PenColor() const { return pen_; }
  void SetPenWidth(int w) { width_ = w < 1 ? 1 : w; }
  int PenWidth() const { return width_; }

  void MoveTo(int x, int y);
  // Draws from the pen position to (x, y), leaving (x, y) itself unpainted, and moves the
  // pen there. A pen wider than 1 paints a round spot of its width at every pixel that a
  // 1-pixel line paints.
  void LineTo(int x, int y);
  // Ellipse inscribed in the box spanned by two corners, right and bottom edges excluded,
  // filled with the brush inside the pen outline; a wide pen is centred on the outline.
  void Ellipse(int x1, int y1, int x2, int y2);
  // Fills the rectangle, right and bottom edges excluded, with the brush.
  void FillRect(int x1, int y1, int x2, int y2);

  // Called after every change of the picture.
  void SetOnChange(std::function<void()> onChange) { onChange_ = std::move(onChange); }
  // Called with every drawing operation, for a copy of the picture at another scale.
  void SetCopy(std::function<void(const CanvasOp&)> copy) { copy_ = std::move(copy); }
  // Draws an operation as reported, with its pen; leaves the pen as it was before.
  void Draw(const CanvasOp& op);
  // From now on every pixel that a drawing changes widens these bounds (none: no record).
  void SetChanged(ChangedBounds* changed) { changed_ = changed; }

 private:
  int S(int v) const;
  int ScaledWidth() const;
  void Spot(int x, int y, int w);
  void Report(CanvasOp::Kind kind, int x1, int y1, int x2, int y2) const;
  void Plot(int x, int y, Color c) {
    if (pixmap_->Contains(x, y)) {
      uint32_t& pixel = pixmap_->Row(y)[x];
      const uint32_t argb = Pixmap::Argb(c);
      if (pixel != argb) {
        pixel = argb;
        if (changed_ != nullptr) {
          changed_->Add(x, y);
        }
      }
    }
  }
  void Changed() const {
    if (onChange_) {
      onChange_();
    }
  }

  Pixmap* pixmap_ = nullptr;
  ChangedBounds* changed_ = nullptr;
  double scale_ = 1;
  Color pen_ = clBlack;
  Color brush_ = clWhite;
  int width_ = 1;
  int penX_ = 0;
  int penY_ = 0;
  std::function<void()> onChange_;
  std::function<void(const CanvasOp&)> copy_;
};

// The board picture as the screen shows it, the one buffer of its pixels: everything drawn
// since its last wipe, drawn at the screen's scale (1 at 96 dots per inch), and drawn anew from
// its operations when the scale changes. It tells which pixels changed since it was last asked.
class ScreenPicture {
 public:
  ScreenPicture(int width, int height) : width_(width), height_(height) {}
  double Scale() const { return scale_; }
  // The pixels at the scale. The buffer is made and drawn at the first call after a change of
  // the scale, so that a scale set before the first showing fills one buffer only.
  const Pixmap& Pixels() const;
  // Sets the scale; true when it changed, and the whole picture is then drawn anew.
  bool SetScale(double scale);
  // One operation drawn into the picture. A fill of the whole picture forgets what came before.
  void Add(const CanvasOp& op);
  size_t OperationCount() const { return ops_.size(); }
  // The rectangles, in the pixels at the scale, around every pixel changed since the last call
  // (the whole picture after a change of the scale); they do not overlap.
  std::vector<layout::Rect> TakeChanged();

 private:
  // Makes the buffer at the scale and draws every operation into it.
  void Make() const;
  // Draws the operation of the list at the index into the buffer.
  void Draw(size_t index) const;
  // The pixels changed by one drawing: kept apart, or merged with those they touch; beyond a
  // few rectangles, all are merged into one.
  void AddChanged(ChangedBounds bounds) const;
  int width_;
  int height_;
  double scale_ = 1;
  std::vector<CanvasOp> ops_;
  // The buffer and what changed in it, made when first asked for (Pixels is const).
  mutable bool made_ = false;
  mutable Pixmap pixmap_{0, 0};
  mutable std::vector<ChangedBounds> changed_;
};

}  // namespace shell
