/*
 * Shows a bitmap that outlives each paint: the canvas's change callback only schedules a paint,
 * which copies the exposed part of the bitmap to the screen. Repaint paints before it returns,
 * then counts and reports.
 */
#include "platform/image.h"

#include <QMouseEvent>
#include <QPainter>

namespace platform {

Image::Image(QWidget* parent, int width, int height)
    : QWidget(parent), bitmap_(width, height, QImage::Format_RGB32), canvas_(bitmap_) {
  bitmap_.fill(Qt::white);
  setFixedSize(width, height);
  setMouseTracking(true);
  // paintEvent covers the whole exposed area from the bitmap, so Qt need not clear it first.
  setAttribute(Qt::WA_OpaquePaintEvent);
  setAttribute(Qt::WA_StaticContents);
  canvas_.SetOnChange([this] { update(); });
}

void Image::Repaint() {
  repaint();
  ++repaints_;
  if (OnRepainted) {
    OnRepainted();
  }
}

void Image::paintEvent(QPaintEvent* event) {
  QPainter p(this);
  p.drawImage(event->rect(), bitmap_, event->rect());
}

void Image::mouseMoveEvent(QMouseEvent* event) {
  const QPoint pos = event->position().toPoint();
  if (OnMouseMove) {
    OnMouseMove(pos.x(), pos.y());
  }
}

void Image::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) {
    pressed_ = true;
  }
}

void Image::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton || !pressed_) {
    return;
  }
  pressed_ = false;
  // A release outside the control cancels the click.
  if (rect().contains(event->position().toPoint()) && OnClick) {
    OnClick();
  }
}

}  // namespace platform
