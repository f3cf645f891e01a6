/*
 * Builds the About window: a text box filling the whole window, with the lines of AboutLines
 * joined by line feeds.
 */
#include "forms/unit3.h"

#include "forms/dialog_font.h"

namespace forms {

const std::vector<std::string>& AboutLines() {
  // Initialised once, on the first call, so the returned reference stays valid after the function
  // ends.
  static const std::vector<std::string> lines = {
      "",
      "Версия 1.1.0.11",
      "Talvor   ",
      "Домашняя страница http://kvaril.example/.     .",
  };
  return lines;
}

// The window is the text box's Qt parent and deletes it.
TForm3::TForm3() : RichEdit1(new QTextEdit(this)) {
  move(658, 349);
  resize(265, 81);
  setFont(DialogFont());
  setWindowTitle(QStringLiteral("О программе"));
  RichEdit1->setGeometry(0, 0, 265, 81);
  RichEdit1->setAcceptRichText(false);
  QStringList text;
  for (const std::string& line : AboutLines()) {
    text << QString::fromStdString(line);
  }
  RichEdit1->setPlainText(text.join(QLatin1Char('\n')));
}

}  // namespace forms
