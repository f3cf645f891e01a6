// The shell's layout in Qt's terms: its rectangles and fonts. Qt scales them itself by the
// device pixel ratio of the window's screen.
#pragma once

#include <QFont>
#include <QRect>
#include <QSize>

#include "shell/layout.h"

namespace qt {

inline QRect QtRect(const shell::layout::Rect& r) {
  return {r.x, r.y, r.width, r.height};
}

inline QSize QtSize(const shell::layout::Size& s) {
  return {s.width, s.height};
}

// The font by its face; where that is missing, its metric-compatible substitute.
inline QFont FontOf(const shell::layout::Font& f) {
  QFont font;
  font.setFamilies({QString::fromUtf8(f.face), QString::fromUtf8(f.substitute)});
  font.setPixelSize(f.pixelHeight);
  return font;
}

}  // namespace qt
