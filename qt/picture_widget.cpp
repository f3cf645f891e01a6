#include "qt/picture_widget.h"

#include <QMouseEvent>
#include <QPainter>
#include <cmath>

namespace qt {

PictureWidget::PictureWidget(QWidget* parent, shell::Program& program)
    : PictureWidget(parent, program.Picture()) {
  program_ = &program;
  fixed_ = nullptr;
  Wrap();
}

PictureWidget::PictureWidget(QWidget* parent, const shell::Pixmap& pixmap)
    : QWidget(parent), fixed_(&pixmap) {
  Wrap();
  setFixedSize(pixmap.Width(), pixmap.Height());
  setMouseTracking(true);
  setAttribute(Qt::WA_OpaquePaintEvent);
  setAttribute(Qt::WA_StaticContents);
}

void PictureWidget::Wrap() {
  const shell::Pixmap& pixmap = program_ != nullptr ? program_->ShownPicture() : *fixed_;
  image_ = QImage(reinterpret_cast<const uchar*>(pixmap.Data()), pixmap.Width(), pixmap.Height(),
                  static_cast<qsizetype>(pixmap.Width()) * 4, QImage::Format_RGB32);
  image_.setDevicePixelRatio(program_ != nullptr ? program_->Scale() : 1);
}

void PictureWidget::FollowScale() {
  if (program_ == nullptr) {
    return;
  }
  program_->SetScale(devicePixelRatioF());
  if (image_.constBits() != reinterpret_cast<const uchar*>(program_->ShownPicture().Data())) {
    Wrap();
  }
}

void PictureWidget::Repaint() {
  repaint();
  ++repaints_;
  if (OnRepainted) {
    OnRepainted();
  }
}

void PictureWidget::paintEvent(QPaintEvent* event) {
  FollowScale();
  QPainter p(this);
  const QRect r = event->rect();
  const double s = image_.devicePixelRatio();
  // The part of the picture under the rectangle, in the picture's own pixels.
  const QRect source =
      QRect(static_cast<int>(std::floor(r.x() * s)), static_cast<int>(std::floor(r.y() * s)),
            static_cast<int>(std::ceil(r.width() * s)) + 1,
            static_cast<int>(std::ceil(r.height() * s)) + 1)
          .intersected(image_.rect());
  p.drawImage(QRectF(source.x() / s, source.y() / s, source.width() / s, source.height() / s),
              image_, source);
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
  pressed_ = false;
  if (rect().contains(event->position().toPoint()) && OnClick) {
    OnClick();
  }
}

}  // namespace qt
