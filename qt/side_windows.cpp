/*
 * Builds each side window at the first request for it and keeps it until this object goes, so a
 * reference handed out stays good that long.
 */
#include "qt/side_windows.h"

namespace qt {

SideWindows::SideWindows() = default;
SideWindows::~SideWindows() = default;

HelpWindow& SideWindows::Help() {
  if (!help_) {
    help_ = std::make_unique<HelpWindow>();
  }
  return *help_;
}

AboutWindow& SideWindows::About() {
  if (!about_) {
    about_ = std::make_unique<AboutWindow>();
  }
  return *about_;
}

SettingsDialog& SideWindows::Settings() {
  if (!settings_) {
    settings_ = std::make_unique<SettingsDialog>();
    // OnAccept is looked up at each click, so it may be set after the dialog is built.
    settings_->OnAccept = [this](const shell::SettingEntries& entries) {
      if (OnAccept) {
        OnAccept(entries);
      }
    };
  }
  return *settings_;
}

void SideWindows::CloseAll() {
  if (help_) {
    help_->close();
  }
  if (about_) {
    about_->close();
  }
  if (settings_) {
    settings_->close();
  }
}

}  // namespace qt
