/*
 * The constructor covers a window with one plain text area and keeps a copy of the lines, which
 * the first showEvent joins into the text.
 */
#include "qt/text_window.h"

#include <QStringList>

#include "qt/layout.h"
#include "qt/plain_text_edit.h"
#include "shell/texts.h"

namespace qt {

// The place is kept as a reference and read again at the first show, so it must outlive the
// window; the lines may be a temporary.
TextWindow::TextWindow(const shell::layout::Window& place, const char* title,
                       const std::vector<std::string>& lines)
    : text(new PlainTextEdit(this)), place_(place), lines_(lines) {
  move(place.x, place.y);
  resize(QtSize(place.client));
  setWindowTitle(QString::fromUtf8(title));
  text->setGeometry(QRect(QPoint(0, 0), QtSize(place.client)));
  text->setAcceptRichText(false);
  // A screen reader names the text area after its window.
  text->setAccessibleName(windowTitle());
}

void TextWindow::showEvent(QShowEvent* event) {
  if (!filled_) {
    filled_ = true;
    setFont(FontOf(place_.font));
    QStringList all;
    for (const std::string& line : lines_) {
      all << QString::fromStdString(line);
    }
    // Line ends go only between lines: "a" and "b" give "a\nb", with no empty line after them.
    text->setPlainText(all.join(QLatin1Char('\n')));
  }
  QWidget::showEvent(event);
}

HelpWindow::HelpWindow()
    : TextWindow(shell::layout::Help, shell::Tr(shell::texts::HelpCaption),
                 shell::texts::HelpLines()) {}

AboutWindow::AboutWindow()
    : TextWindow(shell::layout::About, shell::Tr(shell::texts::AboutCaption),
                 shell::texts::AboutLines()) {}

}  // namespace qt
