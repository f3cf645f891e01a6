// The toolkit-free ellipse against the ellipse Qt's raster engine draws without antialiasing, set
// up as the canvas draws it: a cosmetic pen for width 1, round caps and joins, a solid brush.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <string>

#include "shell/ellipse.h"
#include "tests/support.h"

namespace {

constexpr QRgb kBackground = 0xff000000;
constexpr QRgb kPen = 0xffff0000;
constexpr QRgb kBrush = 0xffffffff;

// Qt's picture and ours on two images of the same size, drawn one ellipse at a time; only the
// area around the ellipse is cleared and compared.
class Pictures {
 public:
  Pictures(int width, int height)
      : qt_(width, height, QImage::Format_RGB32), ours_(width, height, QImage::Format_RGB32) {}

  // Draws the ellipse in the box of the given size at (left, top), and counts the pixels where
  // the two pictures differ.
  int Draw(int left, int top, int width, int height, int pen) {
    // Qt's one-pixel ellipse can run several pixels past the sides of flat boxes.
    const int margin = pen + 2 + (pen == 1 ? 20 : 0);
    area_ = QRect(left - margin, top - margin, width + 2 * margin, height + 2 * margin)
                .intersected(qt_.rect());
    box_ = QRect(left, top, width, height);
    Clear(qt_);
    Clear(ours_);
    {
      QPainter painter(&qt_);
      painter.setRenderHint(QPainter::Antialiasing, false);
      painter.setPen(QPen(QColor::fromRgb(kPen), pen == 1 ? 0 : pen, Qt::SolidLine, Qt::RoundCap,
                          Qt::RoundJoin));
      painter.setBrush(QColor::fromRgb(kBrush));
      painter.drawEllipse(QRect(left, top, width - 1, height - 1));
    }
    shell::RasterEllipse(left, top, left + width, top + height, pen,
                         [&](int x, int y, shell::EllipseCover what) {
                           if (ours_.rect().contains(x, y)) {
                             ours_.setPixel(x, y, what == shell::EllipseCover::Pen ? kPen : kBrush);
                           }
                         });
    int count = 0;
    outside_ = 0;
    for (int y = area_.top(); y <= area_.bottom(); ++y) {
      for (int x = area_.left(); x <= area_.right(); ++x) {
        count += qt_.pixel(x, y) != ours_.pixel(x, y);
        outside_ += qt_.pixel(x, y) != kBackground && !box_.contains(x, y);
      }
    }
    return count;
  }

  // Whether Qt's last picture covers the box's first and last columns and rows and nothing
  // outside it, and is the same mirrored either way.
  bool QtFitsTheBoxSymmetrically() const {
    bool left = false, right = false, top = false, bottom = false;
    for (int y = box_.top(); y <= box_.bottom(); ++y) {
      for (int x = box_.left(); x <= box_.right(); ++x) {
        const QRgb c = qt_.pixel(x, y);
        if (c != qt_.pixel(box_.left() + box_.right() - x, y) ||
            c != qt_.pixel(x, box_.top() + box_.bottom() - y)) {
          return false;
        }
        if (c != kBackground) {
          left |= x == box_.left();
          right |= x == box_.right();
          top |= y == box_.top();
          bottom |= y == box_.bottom();
        }
      }
    }
    return outside_ == 0 && left && right && top && bottom;
  }

  // Qt's last picture, with the pixels where ours differs in capitals: P pen, B brush, _ nothing.
  std::string Show() const {
    std::string s;
    for (int y = area_.top(); y <= area_.bottom(); ++y) {
      for (int x = area_.left(); x <= area_.right(); ++x) {
        const QRgb q = qt_.pixel(x, y);
        const QRgb o = ours_.pixel(x, y);
        if (q == o) {
          s += q == kPen ? '#' : q == kBrush ? 'o' : '.';
        } else {
          s += o == kPen ? 'P' : o == kBrush ? 'B' : '_';
        }
      }
      s += '\n';
    }
    return s;
  }

 private:
  void Clear(QImage& image) const {
    for (int y = area_.top(); y <= area_.bottom(); ++y) {
      for (int x = area_.left(); x <= area_.right(); ++x) {
        image.setPixel(x, y, kBackground);
      }
    }
  }

  QImage qt_;
  QImage ours_;
  QRect area_;
  QRect box_;
  int outside_ = 0;
};

// The board's ellipses: 17 × 20 boxes with the board's pens at offsets all over a picture, as
// far from the origin as a large window.
TEST(EllipseQtTest, BoardEllipsesAreIdenticalEverywhere) {
  Pictures pictures(2600, 1700);
  for (int pen : {1, 3, 5}) {
    for (int left = 8; left < 2560; left += 61) {
      for (int top = 8; top < 1660; top += 47) {
        ASSERT_EQ(pictures.Draw(left, top, 17, 20, pen), 0)
            << "pen " << pen << " at (" << left << ", " << top << ")\n"
            << pictures.Show();
      }
    }
  }
}

// The marks' boxes and pens at the scales the front ends draw at, each at an offset of its own.
// Wide pens are identical. The one-pixel pen of the smallest scales differs only where Qt's
// midpoint ellipse does not fit its box: ours keeps to the box and to both mirrors there.
TEST(EllipseQtTest, MarksMatchAtEveryScale) {
  Pictures pictures(700, 700);
  for (const auto& [width, height, pen] : testing_support::MarkBoxes()) {
    const int left = 30 + (width * 37 + height * 11) % 500;
    const int top = 30 + (width * 13 + height * 29) % 500;
    if (pictures.Draw(left, top, width, height, pen) != 0) {
      const std::string where = "pen " + std::to_string(pen) + ", " + std::to_string(width) +
                                " x " + std::to_string(height) + "\n" + pictures.Show();
      ASSERT_EQ(pen, 1) << where;
      ASSERT_FALSE(pictures.QtFitsTheBoxSymmetrically()) << where;
    }
  }
}

}  // namespace
