// The help and About windows: a window that shows lines of text.
#pragma once

#include <QTextEdit>
#include <QWidget>
#include <string>
#include <vector>

#include "shell/layout.h"

namespace qt {

class TextWindow : public QWidget {
 public:
  // The window at its place and size, with its title and the lines filling it. Its font and
  // lines are resolved when the window is first shown, so that a window never opened costs the
  // start nothing; from then on it keeps its text, the user's edits included.
  TextWindow(const shell::layout::Window& place, const char* title,
             const std::vector<std::string>& lines);
  QTextEdit* text;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  const shell::layout::Window& place_;
  const std::vector<std::string> lines_;
  bool filled_ = false;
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
