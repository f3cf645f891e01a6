// Renders the program's SVG icon once, at build time, at each size asked for, into a C++
// source of its pixels, so that the program sets its window icon from them and neither draws
// the SVG nor decodes a picture file at the start.
//   kvaril_render_icon ICON.svg OUTPUT.cpp SIZE...
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fputs("usage: kvaril_render_icon ICON.svg OUTPUT.cpp SIZE...\n", stderr);
    return 2;
  }
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  QSvgRenderer renderer(QString::fromLocal8Bit(argv[1]));
  if (!renderer.isValid()) {
    std::fprintf(stderr, "kvaril_render_icon: cannot read %s\n", argv[1]);
    return 1;
  }
  QByteArray out =
      "// Made by kvaril_render_icon from the program's SVG icon; not to be edited.\n"
      "#include \"qt/window_icon.h\"\n\nnamespace qt {\nnamespace {\n";
  QByteArray table = "}  // namespace\n\nconst IconPixels kWindowIcon[kWindowIconCount] = {\n";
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
    out += "const uint32_t kIcon" + QByteArray::number(size) + "[] = {";
    for (int y = 0; y < size; ++y) {
      const auto* row = reinterpret_cast<const uint32_t*>(image.constScanLine(y));
      for (int x = 0; x < size; ++x) {
        out += ((x + y * size) % 8 == 0 ? "\n    0x" : " 0x") +
               QByteArray::number(row[x], 16).rightJustified(8, '0') + ",";
      }
    }
    out += "\n};\n";
    table += "    {" + QByteArray::number(size) + ", kIcon" + QByteArray::number(size) + "},\n";
  }
  out += table + "};\n\n}  // namespace qt\n";
  QFile file(QString::fromLocal8Bit(argv[2]));
  if (!file.open(QIODevice::WriteOnly) || file.write(out) != out.size()) {
    std::fprintf(stderr, "kvaril_render_icon: cannot write %s\n", argv[2]);
    return 1;
  }
  return 0;
}
