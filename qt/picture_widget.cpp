#include "qt/picture_widget.h"

#include <QMouseEvent>
#include <QPainter>
#include <QTransform>
#include <cmath>

namespace qt {

PictureWidget::PictureWidget(QWidget* parent, shell::Program& program)
    : QWidget(parent), program_(&program) {
  // The screen's scale as far as it is known before the window is shown, so that the picture
  // is drawn once at the start; a window on another screen draws it anew at the first paint.
  program.SetScale(devicePixelRatioF());
  Setup(shell::layout::Picture.width, shell::layout::Picture.height);
  program.TakeChangedRects();  // the first paint shows it all
}

PictureWidget::PictureWidget(QWidget* parent, const shell::Pixmap& pixmap)
    : QWidget(parent), fixed_(&pixmap) {
  Setup(pixmap.Width(), pixmap.Height());
}

void PictureWidget::Setup(int width, int height) {
  Wrap();
  setFixedSize(width, height);
  setMouseTracking(true);
  setAttribute(Qt::WA_OpaquePaintEvent);
  setAttribute(Qt::WA_StaticContents);
}

void PictureWidget::Wrap() {
  const shell::Pixmap& pixmap = program_ != nullptr ? program_->Picture() : *fixed_;
  image_ = QImage(reinterpret_cast<const uchar*>(pixmap.Data()), pixmap.Width(), pixmap.Height(),
                  static_cast<qsizetype>(pixmap.Width()) * 4, QImage::Format_RGB32);
  image_.setDevicePixelRatio(program_ != nullptr ? program_->Scale() : 1);
}

void PictureWidget::FollowScale() {
  if (program_ == nullptr) {
    return;
  }
  program_->SetScale(devicePixelRatioF());
  if (image_.constBits() != reinterpret_cast<const uchar*>(program_->Picture().Data())) {
    Wrap();
  }
}

void PictureWidget::Changed() {
  if (program_ == nullptr) {
    update();
    return;
  }
  if (image_.constBits() != reinterpret_cast<const uchar*>(program_->Picture().Data())) {
    Wrap();
  }
  const double s = image_.devicePixelRatio();
  for (const shell::layout::Rect& r : program_->TakeChangedRects()) {
    // The control's pixels that show any of the changed picture pixels.
    const int left = static_cast<int>(std::floor(r.x / s));
    const int top = static_cast<int>(std::floor(r.y / s));
    const int right = static_cast<int>(std::ceil((r.x + r.width) / s));
    const int bottom = static_cast<int>(std::ceil((r.y + r.height) / s));
    const QRect area(left, top, right - left, bottom - top);
    pending_ += area;
    update(area);
  }
}

void PictureWidget::Repaint() {
  Changed();
  if (!pending_.isEmpty()) {
    repaint(pending_);
  }
  ++repaints_;
  if (OnRepainted) {
    OnRepainted();
  }
}

void PictureWidget::paintEvent(QPaintEvent* event) {
  FollowScale();
  pending_ -= event->region();
  QPainter p(this);
  const double s = image_.devicePixelRatio();
  // The painter in the screen's own pixels and the picture's pixels as they are (no ratio of
  // their own): copied one for one, where a scaled painter would resample them.
  p.setWorldTransform(QTransform::fromScale(1 / s, 1 / s));
  const QImage pixels(image_.constBits(), image_.width(), image_.height(), image_.bytesPerLine(),
                      image_.format());
  for (const QRect& r : event->region()) {
    // The part of the picture under the rectangle, in the picture's own pixels.
    const QRect source =
        QRect(static_cast<int>(std::floor(r.x() * s)), static_cast<int>(std::floor(r.y() * s)),
              static_cast<int>(std::ceil(r.width() * s)) + 1,
              static_cast<int>(std::ceil(r.height() * s)) + 1)
            .intersected(pixels.rect());
    p.drawImage(source.topLeft(), pixels, source);
  }
}

void PictureWidget::mouseMoveEvent(QMouseEvent* event) {
  // The pixel of the shown picture under the mouse, whatever the screen's scale.
  const QPointF pos = event->position();
  const double s = image_.devicePixelRatio();
  if (OnMouseMove) {
    OnMouseMove(static_cast<int>(std::lround(pos.x() * s)),
                static_cast<int>(std::lround(pos.y() * s)));
  }
}

void PictureWidget::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) {
    pressed_ = true;
  }
}

void PictureWidget::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton || !pressed_) {
    return;
  }
  // Cleared before OnClick, so a release arriving while the handler still runs is no second click.
  pressed_ = false;
  if (rect().contains(event->position().toPoint()) && OnClick) {
    OnClick();
  }
}

}  // namespace qt
