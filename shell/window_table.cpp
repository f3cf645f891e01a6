/*
 * Lists the main, help, about and settings windows in that order, each with its controls. A
 * control's row holds its name, its rectangle and the rectangle of what holds it: the window's
 * client area, or the tool bar for the tool buttons.
 */
#include "shell/window_table.h"

namespace shell {

namespace {

layout::Rect ClientOf(const layout::Window& w) {
  return {0, 0, w.client.width, w.client.height};
}

}  // namespace

std::vector<WindowControls> WindowTable(std::span<const SettingText> settings) {
  std::vector<WindowControls> table;

  const layout::Rect main = ClientOf(layout::Main);
  WindowControls mainWindow{"main window", layout::Main, {}};
  mainWindow.controls.push_back({"tool bar", layout::ToolBar, main});
  for (const layout::ToolButton& b : layout::ToolButtons) {
    mainWindow.controls.push_back({b.picture, b.place, layout::ToolBar});
  }
  mainWindow.controls.push_back({"picture", layout::Picture, main});
  mainWindow.controls.push_back({"status bar", layout::StatusBar, main});
  // The table takes a copy, so controls added to mainWindow after this would not reach it.
  table.push_back(mainWindow);

  // The text of the help and About windows fills the client area.
  table.push_back(
      {"help", layout::Help, {{"text", ClientOf(layout::Help), ClientOf(layout::Help)}}});
  table.push_back(
      {"about", layout::About, {{"text", ClientOf(layout::About), ClientOf(layout::About)}}});

  const layout::Rect dialog = ClientOf(layout::SettingsDialog);
  WindowControls settingsDialog{"settings dialog", layout::SettingsDialog, {}};
  for (const SettingText& t : settings) {
    settingsDialog.controls.push_back({t.name, t.control, dialog});
    // A Number adds a second row for its label; two Numbers and one other setting give five rows,
    // six with the accept button.
    if (t.kind == SettingKind::Number) {
      settingsDialog.controls.push_back({t.caption, t.label, dialog});
    }
  }
  settingsDialog.controls.push_back({"accept button", layout::AcceptButton, dialog});
  table.push_back(settingsDialog);
  return table;
}

}  // namespace shell
