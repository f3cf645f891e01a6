#include "qt/picture_widget.h"

#include <QMouseEvent>
#include <QPainter>

namespace qt {

PictureWidget::PictureWidget(QWidget* parent, const shell::Pixmap& pixmap)
    : QWidget(parent),
      image_(reinterpret_cast<const uchar*>(pixmap.Data()), pixmap.Width(), pixmap.Height(),
             static_cast<qsizetype>(pixmap.Width()) * 4, QImage::Format_RGB32) {
  setFixedSize(pixmap.Width(), pixmap.Height());
  setMouseTracking(true);
  setAttribute(Qt::WA_OpaquePaintEvent);
  setAttribute(Qt::WA_StaticContents);
}

void PictureWidget::Repaint() {
  repaint();
  ++repaints_;
  if (OnRepainted) {
    OnRepainted();
  }
}

void PictureWidget::paintEvent(QPaintEvent* event) {
  QPainter p(this);
  p.drawImage(event->rect(), image_, event->rect());
}

void PictureWidget::mouseMoveEvent(QMouseEvent* event) {
  const QPoint pos = event->position().toPoint();
  if (OnMouseMove) {
    OnMouseMove(pos.x(), pos.y());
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
