/*
 * Builds a window around a single text box that takes the window's full size and shows the given
 * lines.
 */
#include "forms/text_window.h"

#include <QStringList>

#include "forms/dialog_font.h"

namespace forms {

TextWindow::TextWindow(const QRect& geometry, const QString& title,
                       const std::vector<std::string>& lines)
    : text(new QTextEdit(this)) {
  move(geometry.topLeft());
  resize(geometry.size());
  setFont(DialogFont());
  setWindowTitle(title);
  text->setGeometry(0, 0, geometry.width(), geometry.height());
  // Pasted text loses its formatting too; setPlainText below already shows any markup in the lines
  // literally.
  text->setAcceptRichText(false);
  QStringList all;
  for (const std::string& line : lines) {
    all << QString::fromStdString(line);
  }
  text->setPlainText(all.join(QLatin1Char('\n')));
}

}  // namespace forms
