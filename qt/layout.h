// The shell's layout in Qt's terms: its rectangles and fonts. Qt scales them itself by the
// device pixel ratio of the window's screen.
#pragma once

#include <QFont>
#include <QFontDatabase>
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

// The font by its face; where that is not installed, its metric-compatible substitute alone, so
// that the font is found without a search through the system's fallbacks for the missing one.
inline QFont FontOf(const shell::layout::Font& f) {
  QFont font;
  const QString face = QString::fromUtf8(f.face);
  const QString substitute = QString::fromUtf8(f.substitute);
  if (QFontDatabase::families().contains(face, Qt::CaseInsensitive)) {
    font.setFamilies({face, substitute});
  } else {
    font.setFamilies({substitute});
  }
  font.setPixelSize(f.pixelHeight);
  return font;
}

}  // namespace qt
