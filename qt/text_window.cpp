#include "qt/text_window.h"

#include <QStringList>

#include "qt/dialog_font.h"
#include "qt/plain_text_edit.h"
#include "shell/texts.h"

namespace qt {

TextWindow::TextWindow(const QRect& geometry, const char* title,
                       const std::vector<std::string>& lines)
    : text(new PlainTextEdit(this)), lines_(lines) {
  move(geometry.topLeft());
  resize(geometry.size());
  setWindowTitle(QString::fromUtf8(title));
  text->setGeometry(0, 0, geometry.width(), geometry.height());
  text->setAcceptRichText(false);
}

void TextWindow::showEvent(QShowEvent* event) {
  if (!filled_) {
    filled_ = true;
    setFont(DialogFont());
    QStringList all;
    for (const std::string& line : lines_) {
      all << QString::fromStdString(line);
    }
    text->setPlainText(all.join(QLatin1Char('\n')));
  }
  QWidget::showEvent(event);
}

HelpWindow::HelpWindow()
    : TextWindow(QRect(309, 123, 393, 521), shell::texts::HelpCaption, shell::texts::HelpLines()) {}

AboutWindow::AboutWindow()
    : TextWindow(QRect(658, 349, 265, 81), shell::texts::AboutCaption, shell::texts::AboutLines()) {
}

}  // namespace qt
