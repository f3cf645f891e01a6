// The board picture's control: shows the shell's pixels as they are, drawn by the shell at the
// device pixel ratio of the window's screen, and reports mouse movement and left clicks in
// picture coordinates (pixels at 96 dots per inch).
#pragma once

#include <QImage>
#include <QRegion>
#include <QWidget>
#include <functional>

#include "game/game_state.h"
#include "shell/canvas.h"
#include "shell/program.h"

namespace qt {

class PictureWidget : public QWidget {
 public:
  PictureWidget(QWidget* parent, shell::Program& program);
  // A picture of fixed pixels at 96 dots per inch, which does not follow the screen's scale.
  PictureWidget(QWidget* parent, const shell::Pixmap& pixmap);

  // The picture as shown, sharing the shell's pixels at the screen's scale.
  const QImage& Picture() const { return image_; }
  // Follows the device pixel ratio of the window's screen: the shell draws the picture anew at
  // a new ratio. Called before every paint.
  void FollowScale();
  // The shell's picture changed: the parts of the control that show the changed pixels are to
  // be painted.
  void Changed();
  // Paints the parts of the control whose picture changed on screen at once.
  void Repaint();
  int RepaintCount() const { return repaints_; }

  // The mouse over a pixel of the picture as shown (at the screen's scale).
  std::function<void(int x, int y)> OnMouseMove;
  std::function<void()> OnClick;
  // Called after every immediate repaint.
  std::function<void()> OnRepainted;
  // For a screen reader: the board whose drawn cells the picture shows, and the Press of a
  // drawn cell, which must return before the cell's colour menu opens.
  const game::GameState* Game = nullptr;
  std::function<void(const game::Cell& cell)> OnCellPress;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  void Setup(int width, int height);
  void Wrap();
  shell::Program* program_ = nullptr;
  const shell::Pixmap* fixed_ = nullptr;
  QImage image_;
  QRegion pending_;  // changed, not yet painted
  bool pressed_ = false;
  int repaints_ = 0;
};

}  // namespace qt
