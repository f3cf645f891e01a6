// The shell's seam on Win32: message boxes, pop-up menus, the cursor, the system's answers, the
// key state during the display and the program's windows.
//
// A message box belongs to the window of the program that was active when it was raised (the
// settings dialog for its warnings, the main window for the commands), so that it stays above
// that window and gives the keyboard back to it; while it is open every other window of the
// program is disabled too, so that nothing of the program but the box takes a click.
#pragma once

#include "shell/ui.h"
#include "win32/key_state.h"
#include "win32/main_window.h"
#include "win32/side_windows.h"

namespace win32 {

class WinUi final : public shell::Ui {
 public:
  WinUi() = default;
  void SetWindows(MainWindow* main, TextWindow* help, TextWindow* about, SettingsDialog* settings);
  KeyState& Keys() { return keys_; }

  void MessageDlg(shell::MsgKind kind, const std::string& text) override;
  bool ConfirmBox(const std::string& text, const std::string& caption) override;
  int Popup(const std::vector<shell::MenuItem>& items, shell::Point screen) override;
  shell::Point CursorPos() override;
  int64_t DiskFree() override;
  int64_t Milliseconds() override;
  bool KeyDown(int key) override;
  void BeginKeyWatch() override;
  void EndKeyWatch() override;
  void Wait(std::optional<int64_t> deadlineMs) override;
  void PictureChanged() override;
  void RepaintPicture() override;
  void RepaintWindow() override;
  void SetStatusText(const std::string& text) override;
  void SetCommandEnabled(shell::Command command, bool enabled) override;
  void CloseMainWindow() override;
  void ShowHelp() override;
  void ShowAbout() override;
  void ShowSettings(const game::Settings& settings) override;
  void HideSettings() override;
  // Runs the work on a thread of its own while this thread paints the windows and answers what
  // other threads send; input and posted messages, closes included, wait in the queue until it
  // has ended.
  void Aside(const std::function<void()>& work) override;

 private:
  HWND Owner() const;
  // The window a box raised now belongs to: the program's active window, or the main window.
  HWND BoxOwner() const;
  // Runs a modal box over the owner, with the program's other windows disabled meanwhile.
  int ModalBox(const std::wstring& text, const std::wstring& caption, UINT type);
  KeyState keys_;
  MainWindow* main_ = nullptr;
  TextWindow* help_ = nullptr;
  TextWindow* about_ = nullptr;
  SettingsDialog* settings_ = nullptr;
};

}  // namespace win32
