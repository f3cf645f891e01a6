/*
 * Carries out the shell's requests on the program's windows and on Win32. The window pointers are
 * borrowed through SetWindows and may be null, so requests to a window are dropped while it is not
 * set, whereas a message box still opens, without an owner. Message boxes and pop-up menus block
 * in a message loop of the system's, and both report to the shared KeyState when they end. Aside
 * blocks too, but lets only paints and sent messages through.
 */
#include "win32/win_ui.h"

#include <exception>
#include <functional>
#include <thread>
#include <vector>

#include "os/system.h"
#include "shell/texts.h"
#include "win32/text.h"

namespace win32 {

void WinUi::SetWindows(MainWindow* main, TextWindow* help, TextWindow* about,
                       SettingsDialog* settings) {
  main_ = main;
  help_ = help;
  about_ = about;
  settings_ = settings;
}

HWND WinUi::Owner() const {
  return main_ != nullptr && main_->Open() ? main_->Window() : nullptr;
}

HWND WinUi::BoxOwner() const {
  // This is null while another program's window is active, and the box then falls to the main
  // window.
  HWND active = ::GetActiveWindow();
  for (const SideWindow* w :
       {static_cast<const SideWindow*>(settings_), static_cast<const SideWindow*>(help_),
        static_cast<const SideWindow*>(about_)}) {
    if (w != nullptr && active != nullptr && w->Window() == active && ::IsWindowVisible(active)) {
      return active;
    }
  }
  return Owner();
}

int WinUi::ModalBox(const std::wstring& text, const std::wstring& caption, UINT type) {
  HWND owner = BoxOwner();
  // The box disables its owner itself and activates it again before it goes; the other
  // windows of the program are disabled here for as long as it is open.
  std::vector<HWND> disabled;
  for (HWND w : {Owner(), settings_ != nullptr ? settings_->Window() : nullptr,
                 help_ != nullptr ? help_->Window() : nullptr,
                 about_ != nullptr ? about_->Window() : nullptr}) {
    // Only windows enabled until now are recorded. A box raised while another is open thus leaves
    // alone what the outer one disabled, and the outer one enables it again at its end.
    if (w != nullptr && w != owner && ::IsWindowVisible(w) && ::IsWindowEnabled(w)) {
      ::EnableWindow(w, FALSE);
      disabled.push_back(w);
    }
  }
  const int answer = ::MessageBoxW(owner, text.c_str(), caption.c_str(), type | MB_SETFOREGROUND);
  for (HWND w : disabled) {
    // The box dispatches messages while it is open, so a recorded window may be gone by now.
    if (::IsWindow(w)) {
      ::EnableWindow(w, TRUE);
    }
  }
  keys_.AfterModal();
  return answer;
}

void WinUi::MessageDlg(shell::MsgKind kind, const std::string& text) {
  UINT icon = MB_ICONINFORMATION;
  if (kind == shell::MsgKind::Warning) {
    icon = MB_ICONWARNING;
  } else if (kind == shell::MsgKind::Error) {
    icon = MB_ICONERROR;
  }
  // The kind is also the index into MessageCaptions, so the enum and that table must keep the same
  // order.
  ModalBox(MessageText(text),
           Wide(shell::Tr(shell::texts::MessageCaptions[static_cast<size_t>(kind)])), MB_OK | icon);
}

bool WinUi::ConfirmBox(const std::string& text, const std::string& caption) {
  // Esc and the close box answer IDCANCEL, which gives false.
  return ModalBox(MessageText(text), Wide(caption), MB_OKCANCEL) == IDOK;
}

int WinUi::Popup(const std::vector<shell::MenuItem>& items, shell::Point screen) {
  HWND owner = Owner();
  if (owner == nullptr) {
    return -1;
  }
  HMENU menu = ::CreatePopupMenu();
  // Ids start at 1 because TrackPopupMenu returns 0 when nothing is chosen: the first item has id
  // 1 and comes back as index 0, a dismissed menu as -1.
  for (size_t i = 0; i < items.size(); ++i) {
    ::AppendMenuW(menu, MF_STRING | (items[i].enabled ? MF_ENABLED : MF_GRAYED), i + 1,
                  Wide(items[i].caption).c_str());
  }
  // Items are chosen with the left button only.
  const BOOL chosen = ::TrackPopupMenu(
      menu, TPM_RETURNCMD | TPM_LEFTBUTTON | TPM_LEFTALIGN | TPM_TOPALIGN | TPM_NONOTIFY, screen.X,
      screen.Y, 0, owner, nullptr);
  ::DestroyMenu(menu);
  keys_.AfterModal();
  return chosen > 0 ? static_cast<int>(chosen) - 1 : -1;
}

shell::Point WinUi::CursorPos() {
  POINT p{};
  ::GetCursorPos(&p);
  return shell::Point{p.x, p.y};
}

int64_t WinUi::DiskFree() {
  return os::WorkingDriveFree();
}

int64_t WinUi::Milliseconds() {
  return os::MonotonicMilliseconds();
}

bool WinUi::KeyDown(int key) {
  return keys_.Down(key);
}

void WinUi::BeginKeyWatch() {
  keys_.BeginWatch();
}

void WinUi::EndKeyWatch() {
  keys_.EndWatch();
}

void WinUi::Wait(std::optional<int64_t> deadlineMs) {
  keys_.Pass(deadlineMs);
}

void WinUi::Aside(const std::function<void()>& work) {
  HANDLE done = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
  // Without the event there is nothing to wait on, so the work runs on this thread and its
  // exceptions reach the caller directly.
  if (done == nullptr) {
    work();
    return;
  }
  std::exception_ptr error;
  std::thread worker([&] {
    try {
      work();
    } catch (...) {
      // An exception leaving the thread's function would end the process, so it is kept here and
      // thrown again on the calling thread after the join.
      error = std::current_exception();
    }
    ::SetEvent(done);
  });
  for (;;) {
    const DWORD woke =
        ::MsgWaitForMultipleObjectsEx(1, &done, INFINITE, QS_PAINT | QS_SENDMESSAGE, 0);
    // With one handle, WAIT_OBJECT_0 means the event and WAIT_OBJECT_0 + 1 means messages.
    if (woke != WAIT_OBJECT_0 + 1) {
      break;  // the work has ended (or the wait cannot be made: the join waits for it)
    }
    // Only paints are taken; the messages sent by other threads are answered meanwhile.
    MSG msg;
    while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE | PM_QS_PAINT)) {
      ::DispatchMessageW(&msg);
    }
  }
  // The worker uses this function's locals by reference, so it must have ended before the handle
  // is closed and the error is read.
  worker.join();
  ::CloseHandle(done);
  if (error) {
    std::rethrow_exception(error);
  }
}

void WinUi::PictureChanged() {
  if (main_ != nullptr) {
    main_->PictureChanged();
  }
}

void WinUi::RepaintPicture() {
  if (main_ != nullptr) {
    main_->RepaintPicture();
  }
}

void WinUi::RepaintWindow() {
  if (HWND w = Owner()) {
    ::RedrawWindow(w, nullptr, nullptr,
                   RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
  }
}

void WinUi::SetStatusText(const std::string& text) {
  if (main_ != nullptr) {
    main_->SetStatusText(text);
  }
}

void WinUi::SetCommandEnabled(shell::Command command, bool enabled) {
  if (main_ != nullptr) {
    main_->SetCommandEnabled(command, enabled);
  }
}

void WinUi::CloseMainWindow() {
  // Sent, not posted: the window has handled WM_CLOSE when this returns.
  if (HWND w = Owner()) {
    ::SendMessageW(w, WM_CLOSE, 0, 0);
  }
}

void WinUi::ShowHelp() {
  // The caption is looked up again at each showing, so it follows the language in force then.
  if (help_ != nullptr) {
    ::SetWindowTextW(help_->Window(), Wide(shell::Tr(shell::texts::HelpCaption)).c_str());
    help_->Show();
  }
}

void WinUi::ShowAbout() {
  if (about_ != nullptr) {
    ::SetWindowTextW(about_->Window(), Wide(shell::Tr(shell::texts::AboutCaption)).c_str());
    about_->Show();
  }
}

void WinUi::ShowSettings(const game::Settings& settings) {
  if (settings_ != nullptr) {
    settings_->ShowSettings(settings);
    // Shown already, perhaps behind another window: it comes to the top with the keyboard.
    HWND dialog = settings_->Window();
    if (::IsIconic(dialog)) {
      ::ShowWindow(dialog, SW_RESTORE);
    }
    ::SetWindowPos(dialog, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    ::SetForegroundWindow(dialog);
    ::SetActiveWindow(dialog);
  }
}

void WinUi::HideSettings() {
  if (settings_ != nullptr) {
    settings_->Hide();
  }
}

}  // namespace win32
