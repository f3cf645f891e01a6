// Renders the program's SVG icon once, at build time, into one PNG file for each size asked
// for, so that the program sets its window icon from pixels and never draws the SVG itself.
//   kvaril_render_icon ICON.svg OUTPUT_PREFIX SIZE...  (writes OUTPUT_PREFIX-SIZE.png)
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fputs("usage: kvaril_render_icon ICON.svg OUTPUT_PREFIX SIZE...\n", stderr);
    return 2;
  }
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  QSvgRenderer renderer(QString::fromLocal8Bit(argv[1]));
  if (!renderer.isValid()) {
    std::fprintf(stderr, "kvaril_render_icon: cannot read %s\n", argv[1]);
    return 1;
  }
  for (int i = 3; i < argc; ++i) {
    const int size = std::atoi(argv[i]);
    if (size <= 0) {
      std::fprintf(stderr, "kvaril_render_icon: not a size: %s\n", argv[i]);
      return 2;
    }
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
      QPainter p(&image);
      renderer.render(&p, QRectF(0, 0, size, size));
    }
    const QString file = QString::fromLocal8Bit(argv[2]) + QStringLiteral("-%1.png").arg(size);
    if (!image.save(file, "PNG")) {
      std::fprintf(stderr, "kvaril_render_icon: cannot write %s\n", qPrintable(file));
      return 1;
    }
  }
  return 0;
}
