// The program's other windows on Qt: the help and About windows and the settings dialog, each
// built when it is first asked for, so that the start builds none of them.
#pragma once

#include <functional>
#include <memory>

#include "qt/settings_dialog.h"
#include "qt/text_window.h"
#include "shell/settings.h"

namespace qt {

class SideWindows {
 public:
  SideWindows();
  SideWindows(const SideWindows&) = delete;
  SideWindows& operator=(const SideWindows&) = delete;
  ~SideWindows();

  // Each window, built now if it has not been yet.
  HelpWindow& Help();
  AboutWindow& About();
  SettingsDialog& Settings();
  // The settings dialog if it has been built, else none.
  SettingsDialog* BuiltSettings() const { return settings_.get(); }
  // Closes the windows built so far.
  void CloseAll();

  // The settings dialog's accept button, with what the dialog holds.
  std::function<void(const shell::SettingEntries& entries)> OnAccept;

 private:
  std::unique_ptr<HelpWindow> help_;
  std::unique_ptr<AboutWindow> about_;
  std::unique_ptr<SettingsDialog> settings_;
};

}  // namespace qt
