// The settings dialog, made from the shell's table of settings: for each, a number's edit with
// its label or a tick box, then the accept button. What an acceptance does is the shell's; the
// dialog hands over what it holds.
#pragma once

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>
#include <array>
#include <functional>

#include "shell/settings.h"

namespace qt {

class SettingsDialog : public QWidget {
 public:
  SettingsDialog();

  // Per row of shell::kSettings: a number's edit and label, or a box; null where the row has
  // none of that kind.
  std::array<QLineEdit*, shell::SettingCount> edits{};
  std::array<QLabel*, shell::SettingCount> labels{};
  std::array<QCheckBox*, shell::SettingCount> boxes{};
  QPushButton* acceptButton = nullptr;

  // Shows the dialog with the settings: each number in its edit, the boxes asked for ticked;
  // never clears a tick.
  void ShowSettings(const game::Settings& settings);

  // The accept button: what the controls hold.
  std::function<void(const shell::SettingEntries& entries)> OnAccept;

 protected:
  // The dialog's font is resolved when it is first shown, not at the start.
  void showEvent(QShowEvent* event) override;

 private:
  bool fontSet_ = false;
};

}  // namespace qt
