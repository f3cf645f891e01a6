/*
 * Draws the small icons in code with QPainter, so no image files are needed; the tool pictures
 * start from a transparent square and the window icon from a white one.
 */
#include "app/pictures.h"

#include <QPainter>

namespace app {
namespace {

QPixmap Blank() {
  // A new pixmap has undefined content, so it is filled before anything is drawn.
  QPixmap p(16, 16);
  p.fill(Qt::transparent);
  return p;
}

// x and y are the centre and r the reach: 5, 10, 2 gives strokes between (3, 8) and (7, 12).
void Cross(QPainter& p, int x, int y, int r) {
  p.drawLine(x - r, y - r, x + r, y + r);
  p.drawLine(x - r, y + r, x + r, y - r);
}

}  // namespace

QPixmap NewGamePicture() {
  QPixmap pix = Blank();
  QPainter p(&pix);
  p.setPen(QPen(Qt::black, 1, Qt::DotLine));
  for (int i = 0; i < 3; ++i) {
    // Each line rises by 4 to the right: from y 7 to 3 for i = 0, from 15 to 11 for i = 2.
    p.drawLine(1, 11 + 4 * i - 4, 15, 3 + 4 * i - 4 + 4);
  }
  p.drawLine(2, 4, 2, 15);
  p.drawLine(8, 1, 8, 12);
  p.drawLine(14, 0, 14, 9);
  p.setPen(QPen(QColor(255, 0, 0), 1));
  Cross(p, 5, 10, 2);
  Cross(p, 11, 6, 2);
  return pix;
}

QPixmap ShowLinesPicture() {
  QPixmap pix = Blank();
  QPainter p(&pix);
  p.setPen(QPen(QColor(255, 0, 0), 2));
  p.drawLine(2, 13, 13, 2);
  p.setPen(QPen(Qt::black, 2));
  p.drawLine(2, 2, 13, 13);
  return pix;
}

QPixmap ClosePicture() {
  QPixmap pix = Blank();
  QPainter p(&pix);
  p.setPen(QPen(Qt::black, 2));
  Cross(p, 8, 8, 5);
  return pix;
}

QPixmap HelpPicture() {
  QPixmap pix = Blank();
  QPainter p(&pix);
  QFont f(QStringLiteral("Liberation Sans"));
  f.setPixelSize(15);
  f.setBold(true);
  p.setFont(f);
  p.setPen(Qt::black);
  p.drawText(pix.rect(), Qt::AlignCenter, QStringLiteral("?"));
  return pix;
}

QPixmap WindowIconPicture() {
  QPixmap pix(16, 16);
  pix.fill(Qt::white);
  QPainter p(&pix);
  p.setPen(QPen(Qt::black, 1));
  p.drawLine(0, 10, 15, 4);
  p.drawLine(0, 15, 15, 9);
  p.setPen(QPen(QColor(255, 0, 0), 2));
  Cross(p, 4, 9, 2);
  p.setPen(QPen(QColor(0, 0, 255), 2));
  p.drawEllipse(9, 3, 5, 5);
  return pix;
}

}  // namespace app
