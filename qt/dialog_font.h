// The font of the help, About and settings windows.
#pragma once

#include <QFont>

namespace qt {

// MS Sans Serif, 11 px high; where it is missing, the metric-compatible sans serif.
inline QFont DialogFont() {
  QFont font;
  font.setFamilies({QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans")});
  font.setPixelSize(11);
  return font;
}

}  // namespace qt
