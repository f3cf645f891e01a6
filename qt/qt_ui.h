// The front end's side of the shell's seam on Qt: message boxes, pop-up menus, the mouse
// cursor, the system's free space and clock, the key state, and the program's windows.
#pragma once

#include <QMenu>
#include <memory>

#include "qt/key_state.h"
#include "shell/ui.h"

namespace qt {

class MainWindow;
class SideWindows;

// A pop-up menu of the items, to be opened at a point; items are picked with the left mouse
// button only. The actions are in the order of the items.
// A name, when given, is what a screen reader calls the menu. An item chosen through the
// screen reader's Press closes the menu as a click on it does.
std::unique_ptr<QMenu> BuildPopup(const std::vector<shell::MenuItem>& items,
                                  const QString& name = QString());
// The menu's items replaced by these, under the name (none when empty).
void FillPopup(QMenu& menu, const std::vector<shell::MenuItem>& items, const QString& name);
// The item that a menu opened through the screen reader starts at: the first enabled one.
QAction* FirstEnabled(const QMenu& menu);

class QtUi : public shell::Ui {
 public:
  QtUi();
  ~QtUi() override;

  // The windows that the shell's requests reach; set once they exist.
  void SetWindows(MainWindow* main, SideWindows* others);

  void MessageDlg(shell::MsgKind kind, const std::string& text) override;
  bool ConfirmBox(const std::string& text, const std::string& caption) override;
  int Popup(const std::vector<shell::MenuItem>& items, shell::Point screen) override;
  shell::Point CursorPos() override;
  int64_t DiskFree() override;
  int64_t Milliseconds() override;
  bool KeyDown(int key) override { return keys_.Down(key); }
  void BeginKeyWatch() override { keys_.BeginWatch(); }
  void EndKeyWatch() override { keys_.EndWatch(); }
  void Wait(std::optional<int64_t> deadlineMs) override { keys_.Pass(deadlineMs); }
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
  void Tell(const std::string& text) override;
  void FocusCell(const game::Cell& cell) override;
  // The work runs on a thread of its own while the event loop paints and holds back input.
  void Aside(const std::function<void()>& work) override;

  KeyboardState& Keys() { return keys_; }

 private:
  KeyboardState keys_;
  MainWindow* main_ = nullptr;
  SideWindows* others_ = nullptr;
  std::unique_ptr<QMenu> popup_;
};

}  // namespace qt
