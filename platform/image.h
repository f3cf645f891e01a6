// Picture control: a persistent off-screen bitmap, white when created, that the control
// paints itself from. Reports mouse movement and left clicks in picture coordinates.
#pragma once

#include <QImage>
#include <QWidget>
#include <functional>

#include "platform/canvas.h"

namespace platform {

class Image : public QWidget {
 public:
  Image(QWidget* parent, int width, int height);

  Canvas& GetCanvas() { return canvas_; }
  const QImage& Picture() const { return bitmap_; }
  // Paints the control on screen at once from its bitmap.
  void Repaint();
  int RepaintCount() const { return repaints_; }

  std::function<void(int x, int y)> OnMouseMove;
  std::function<void()> OnClick;
  // Called after every immediate repaint.
  std::function<void()> OnRepainted;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  QImage bitmap_;
  Canvas canvas_;
  bool pressed_ = false;
  int repaints_ = 0;
};

}  // namespace platform
