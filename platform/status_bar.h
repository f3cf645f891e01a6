// Status bar in single-text mode: shows exactly the text set, and reading returns it.
#pragma once

#include <QLabel>
#include <QStatusBar>
#include <string>

namespace platform {

class StatusBar : public QStatusBar {
 public:
  explicit StatusBar(QWidget* parent);
  std::string SimpleText() const { return text_; }
  void SetSimpleText(const std::string& text);

 private:
  QLabel* label_;
  std::string text_;
};

}  // namespace platform
