#include "qt/pictures.h"

#include <QApplication>
#include <QIconEngine>
#include <QImage>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>
#include <QSvgRenderer>
#include <map>
#include <memory>
#include <tuple>
#include <utility>

#include "qt/window_icon.h"

// The resources live in a static library: they are registered by hand before the first use
// (outside any namespace, where the resource's own function is).
static void RegisterPictures() {
  Q_INIT_RESOURCE(pictures);
}

namespace qt {
namespace {

constexpr int kDesignSize = 16;

// A scalable picture. At its design size of 16 x 16 device pixels a tool-button picture may
// come from a hand-set pixmap instead, whose pixels suit that size better than the scaled
// drawing's softened diagonals; at every other size (a screen scaled by 2 asks for 32 x 32)
// the SVG is drawn.
class PictureEngine : public QIconEngine {
 public:
  using HandSet = QPixmap (*)();

  PictureEngine(QString svg, HandSet handSet) : svg_(std::move(svg)), handSet_(handSet) {}

  void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
    const qreal ratio = painter->device() != nullptr ? painter->device()->devicePixelRatioF() : 1;
    QPixmap pix = pixmap((QSizeF(rect.size()) * ratio).toSize(), mode, state);
    pix.setDevicePixelRatio(ratio);
    painter->drawPixmap(rect.topLeft(), pix);
  }

  QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
    const auto key = std::make_tuple(size.width(), size.height(), int(mode), int(state));
    auto found = cache_.find(key);
    if (found != cache_.end()) {
      return found->second;
    }
    QPixmap pix = Draw(size);
    if (mode != QIcon::Normal && mode != QIcon::Active && QApplication::style() != nullptr) {
      QStyleOption option;
      option.palette = QApplication::palette();
      pix = QApplication::style()->generatedIconPixmap(mode, pix, &option);
    }
    cache_.emplace(key, pix);
    return pix;
  }

  QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state,
                       qreal /*scale*/) override {
    return pixmap(size, mode, state);
  }

  QIconEngine* clone() const override { return new PictureEngine(*this); }

  QString key() const override { return QStringLiteral("KvarilPicture"); }

 private:
  QPixmap Draw(const QSize& size) const {
    if (handSet_ != nullptr && size == QSize(kDesignSize, kDesignSize)) {
      return handSet_();
    }
    // The drawing is read only when a size asks for it.
    if (!renderer_) {
      renderer_ = std::make_shared<QSvgRenderer>(svg_);
    }
    QPixmap pix(size);
    pix.fill(Qt::transparent);
    QPainter p(&pix);
    renderer_->render(&p, QRectF(QPointF(0, 0), QSizeF(size)));
    return pix;
  }

  QString svg_;
  mutable std::shared_ptr<QSvgRenderer> renderer_;
  HandSet handSet_;
  std::map<std::tuple<int, int, int, int>, QPixmap> cache_;
};

void Register() {
  static const bool registered = [] {
    RegisterPictures();
    return true;
  }();
  (void)registered;
}

QIcon Picture(const char* name, PictureEngine::HandSet handSet) {
  Register();
  return QIcon(new PictureEngine(QStringLiteral(":/pictures/") + QLatin1String(name), handSet));
}

QPixmap Blank() {
  QPixmap p(kDesignSize, kDesignSize);
  p.fill(Qt::transparent);
  return p;
}

void Cross(QPainter& p, int x, int y, int r) {
  p.drawLine(x - r, y - r, x + r, y + r);
  p.drawLine(x - r, y + r, x + r, y - r);
}

// The hand-set 16 x 16 pixmaps of the tool buttons whose SVG softens at that size.

QPixmap NewGamePixmap() {
  QPixmap pix = Blank();
  QPainter p(&pix);
  p.setPen(QPen(Qt::black, 1, Qt::DotLine));
  for (int i = 0; i < 3; ++i) {
    p.drawLine(1, 7 + 4 * i, 15, 3 + 4 * i);
  }
  p.drawLine(2, 4, 2, 15);
  p.drawLine(8, 1, 8, 12);
  p.drawLine(14, 0, 14, 9);
  p.setPen(QPen(QColor(255, 0, 0), 1));
  Cross(p, 5, 10, 2);
  Cross(p, 11, 6, 2);
  return pix;
}

QPixmap ClosePixmap() {
  QPixmap pix = Blank();
  QPainter p(&pix);
  p.setPen(QPen(Qt::black, 2));
  Cross(p, 8, 8, 5);
  return pix;
}

// A bold question mark, set by hand pixel for pixel: no font is loaded for it.
QPixmap HelpPixmap() {
  static constexpr const char* kRows[kDesignSize] = {
      "................",  //
      "................",  //
      ".....######.....",  //
      "....########....",  //
      "...###....###...",  //
      "...###....###...",  //
      "..........###...",  //
      ".........###....",  //
      "........###.....",  //
      ".......###......",  //
      ".......###......",  //
      ".......###......",  //
      "................",  //
      ".......###......",  //
      ".......###......",  //
      "................",  //
  };
  QImage image(kDesignSize, kDesignSize, QImage::Format_ARGB32);
  for (int y = 0; y < kDesignSize; ++y) {
    for (int x = 0; x < kDesignSize; ++x) {
      image.setPixel(x, y, kRows[y][x] == '#' ? qRgba(0, 0, 0, 255) : qRgba(0, 0, 0, 0));
    }
  }
  return QPixmap::fromImage(image);
}

}  // namespace

QIcon NewGamePicture() {
  return Picture("new_game.svg", &NewGamePixmap);
}

QIcon ShowLinesPicture() {
  return Picture("show_lines.svg", nullptr);
}

QIcon ClosePicture() {
  return Picture("close.svg", &ClosePixmap);
}

QIcon HelpPicture() {
  return Picture("help.svg", &HelpPixmap);
}

QIcon ToolPicture(std::string_view name) {
  if (name == "new_game") {
    return NewGamePicture();
  }
  if (name == "show_lines") {
    return ShowLinesPicture();
  }
  if (name == "close") {
    return ClosePicture();
  }
  if (name == "help") {
    return HelpPicture();
  }
  return {};
}

QIcon WindowIconPicture() {
  // Drawn at build time at the sizes the window system takes; a size between them is scaled
  // from the next larger one.
  QIcon icon;
  for (const IconPixels& pixels : kWindowIcon) {
    const QImage image(reinterpret_cast<const uchar*>(pixels.argb), pixels.size, pixels.size,
                       QImage::Format_ARGB32_Premultiplied);
    icon.addPixmap(QPixmap::fromImage(image));
  }
  return icon;
}

}  // namespace qt
