#include "win32/win_ui.h"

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
  return main_ != nullptr && main_->Open() ? main_->Handle() : nullptr;
}

void WinUi::MessageDlg(shell::MsgKind kind, const std::string& text) {
  UINT icon = MB_ICONINFORMATION;
  if (kind == shell::MsgKind::Warning) {
    icon = MB_ICONWARNING;
  } else if (kind == shell::MsgKind::Error) {
    icon = MB_ICONERROR;
  }
  const std::wstring caption = Wide(shell::texts::MessageCaptions[static_cast<size_t>(kind)]);
  ::MessageBoxW(Owner(), MessageText(text).c_str(), caption.c_str(),
                MB_OK | icon | MB_SETFOREGROUND);
  keys_.AfterModal();
}

bool WinUi::ConfirmBox(const std::string& text, const std::string& caption) {
  const int answer = ::MessageBoxW(Owner(), MessageText(text).c_str(), Wide(caption).c_str(),
                                   MB_OKCANCEL | MB_SETFOREGROUND);
  keys_.AfterModal();
  return answer == IDOK;
}

int WinUi::Popup(const std::vector<shell::MenuItem>& items, shell::Point screen) {
  HWND owner = Owner();
  if (owner == nullptr) {
    return -1;
  }
  HMENU menu = ::CreatePopupMenu();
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

void WinUi::Idle() {
  keys_.Pass();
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
  if (HWND w = Owner()) {
    ::SendMessageW(w, WM_CLOSE, 0, 0);
  }
}

void WinUi::ShowHelp() {
  if (help_ != nullptr) {
    ::SetWindowTextW(help_->Handle(), Wide(shell::texts::HelpCaption).c_str());
    help_->Show();
  }
}

void WinUi::ShowAbout() {
  if (about_ != nullptr) {
    ::SetWindowTextW(about_->Handle(), Wide(shell::texts::AboutCaption).c_str());
    about_->Show();
  }
}

void WinUi::ShowSettings(int32_t delay, bool tickComputerOff, bool tickAnyLine) {
  if (settings_ != nullptr) {
    settings_->ShowSettings(delay, tickComputerOff, tickAnyLine);
  }
}

void WinUi::HideSettings() {
  if (settings_ != nullptr) {
    settings_->Hide();
  }
}

}  // namespace win32
