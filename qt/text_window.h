// The help and About windows: a window that shows lines of text.
#pragma once

#include <QRect>
#include <QTextEdit>
#include <QWidget>
#include <string>
#include <vector>

namespace qt {

class TextWindow : public QWidget {
 public:
  // The window at its place and size, with its title and the lines filling it.
  TextWindow(const QRect& geometry, const char* title, const std::vector<std::string>& lines);
  QTextEdit* text;
};

class HelpWindow : public TextWindow {
 public:
  HelpWindow();
};

class AboutWindow : public TextWindow {
 public:
  AboutWindow();
};

}  // namespace qt
