// A window that shows lines of text, for the help and About windows.
#pragma once

#include <QRect>
#include <QTextEdit>
#include <QWidget>
#include <string>
#include <vector>

namespace forms {

class TextWindow : public QWidget {
 public:
  // The window at its place and size, with its title and the lines filling it.
  TextWindow(const QRect& geometry, const QString& title, const std::vector<std::string>& lines);
  QTextEdit* text;
};

}  // namespace forms
