// The settings dialog: the delay's edit, the two boxes, the label and the accept button. What
// an acceptance does is the shell's; the dialog hands over what it holds.
#pragma once

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>
#include <functional>
#include <string>

namespace qt {

class SettingsDialog : public QWidget {
 public:
  SettingsDialog();

  QLineEdit* delayEdit;
  QCheckBox* computerOffBox;
  QCheckBox* anyLineBox;
  QLabel* delayLabel;
  QPushButton* acceptButton;

  // Shows the dialog with the delay and ticks the boxes asked for; never clears one.
  void ShowSettings(int32_t delay, bool tickComputerOff, bool tickAnyLine);

  // The accept button: the delay's text and the two boxes' ticks.
  std::function<void(const std::string& delayText, bool computerOff, bool anyLine)> OnAccept;

 protected:
  // The dialog's font is resolved when it is first shown, not at the start.
  void showEvent(QShowEvent* event) override;

 private:
  bool fontSet_ = false;
};

}  // namespace qt
