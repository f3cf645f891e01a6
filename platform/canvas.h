// Drawing into a persistent bitmap with the conventions the board picture relies on:
// a line leaves its end point unpainted, an ellipse takes two corners in either order and
// excludes the right and bottom edges, a fill paints with the brush clipped to the bitmap.
// Everything is aliased.
#pragma once

#include <QImage>
#include <cstdint>
#include <functional>

namespace platform {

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

// One drawing operation, as reported to an optional observer.
struct CanvasOp {
  enum class Kind { Line, Ellipse, FillRect } kind = Kind::Line;
  Color pen;
  int width = 1;
  int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};

class Canvas {
 public:
  explicit Canvas(QImage& bitmap) : bitmap_(bitmap) {}

  void SetPenColor(Color c) { pen_ = c; }
  Color PenColor() const { return pen_; }
  void SetPenWidth(int w) { width_ = w < 1 ? 1 : w; }
  int PenWidth() const { return width_; }
  Color BrushColor() const { return brush_; }

  void MoveTo(int x, int y);
  // Draws from the pen position to (x, y), leaving (x, y) itself unpainted, and moves the
  // pen there. A pen wider than 1 paints a round spot of its width at every pixel that a
  // 1-pixel line paints.
  void LineTo(int x, int y);
  // Ellipse inscribed in the box spanned by two corners, right and bottom edges excluded,
  // filled with the brush inside the pen outline.
  void Ellipse(int x1, int y1, int x2, int y2);
  // Fills the rectangle, right and bottom edges excluded, with the brush.
  void FillRect(int x1, int y1, int x2, int y2);

  void SetObserver(std::function<void(const CanvasOp&)> observer) {
    observer_ = std::move(observer);
  }
  // Called after every change of the bitmap.
  void SetOnChange(std::function<void()> onChange) { onChange_ = std::move(onChange); }

 private:
  void Spot(int x, int y);
  void Report(CanvasOp::Kind kind, int x1, int y1, int x2, int y2) const;

  QImage& bitmap_;
  Color pen_ = clBlack;
  Color brush_ = clWhite;
  int width_ = 1;
  int penX_ = 0;
  int penY_ = 0;
  std::function<void(const CanvasOp&)> observer_;
  std::function<void()> onChange_;
};

}  // namespace platform
