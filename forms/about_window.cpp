/*
 * Supplies the About text and passes it with title and geometry to TextWindow, which builds the
 * window.
 */
#include "forms/about_window.h"

namespace forms {

const std::vector<std::string>& AboutLines() {
  // Built on the first call, then shared by reference.
  static const std::vector<std::string> lines = {
      "",
      "Версия 1.1.0.11",
      "Talvor   ",
      "Домашняя страница http://kvaril.example/.     .",
  };
  return lines;
}

AboutWindow::AboutWindow()
    : TextWindow(QRect(658, 349, 265, 81), QStringLiteral("О программе"), AboutLines()) {}

}  // namespace forms
