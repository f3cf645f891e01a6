#include "win32/app_window.h"

#include <vector>

#include "shell/texts.h"
#include "win32/resource.h"
#include "win32/text.h"

namespace win32 {

namespace {

constexpr wchar_t kApplicationClass[] = L"KvarilApplication";
constexpr UINT kActivateLast = WM_APP + 1;
constexpr UINT kRaiseOwned = WM_APP + 2;

}  // namespace

LRESULT CALLBACK ApplicationWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    const auto* cs = reinterpret_cast<const CREATESTRUCTW*>(lParam);
    auto* self = static_cast<ApplicationWindow*>(cs->lpCreateParams);
    self->hwnd_ = hwnd;
    ::SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
  }
  auto* self = reinterpret_cast<ApplicationWindow*>(::GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  return self != nullptr ? self->HandleMessage(message, wParam, lParam)
                         : ::DefWindowProcW(hwnd, message, wParam, lParam);
}

namespace {

// The visible windows owned by the main window that lie below it, from the top down.
struct Below {
  HWND main;
  bool passed = false;
  std::vector<HWND> windows;
};

BOOL CALLBACK CollectBelow(HWND w, LPARAM data) {
  auto* below = reinterpret_cast<Below*>(data);
  if (w == below->main) {
    below->passed = true;
  } else if (below->passed && ::IsWindowVisible(w) && ::GetWindow(w, GW_OWNER) == below->main) {
    below->windows.push_back(w);
  }
  return TRUE;
}

}  // namespace

// The main window's minimise command (its caption button, its system menu, Windows+Down)
// minimises the application window instead, so that the program goes to its one task-bar
// button with all its windows. When the main window comes up in the desktop's order, the
// windows it owns come up with it and stay above it, as they do on Windows (Wine 8 leaves them
// below it when a box of the main window closes).
LRESULT CALLBACK MainWindowHook(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                DWORD_PTR data) {
  if (message == WM_SYSCOMMAND && (wParam & 0xFFF0) == SC_MINIMIZE) {
    auto* self = reinterpret_cast<ApplicationWindow*>(data);
    ::ShowWindow(self->hwnd_, SW_MINIMIZE);
    return 0;
  }
  // Once the change of order is over (activation moves the window more than once), the owned
  // windows left below are put back above it.
  if ((message == WM_WINDOWPOSCHANGED &&
       (reinterpret_cast<const WINDOWPOS*>(lParam)->flags & SWP_NOZORDER) == 0) ||
      (message == WM_ACTIVATE && LOWORD(wParam) != WA_INACTIVE)) {
    ::PostMessageW(hwnd, kRaiseOwned, 0, 0);
  } else if (message == kRaiseOwned) {
    Below below{hwnd, false, {}};
    ::EnumThreadWindows(::GetCurrentThreadId(), CollectBelow, reinterpret_cast<LPARAM>(&below));
    for (HWND w : below.windows) {
      HWND above = ::GetWindow(hwnd, GW_HWNDPREV);
      ::SetWindowPos(w, above != nullptr ? above : HWND_TOP, 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_NOOWNERZORDER);
    }
    return 0;
  }
  return ::DefSubclassProc(hwnd, message, wParam, lParam);
}

ApplicationWindow::ApplicationWindow(HINSTANCE instance) {
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof wc;
  wc.hInstance = instance;
  wc.lpfnWndProc = ApplicationWindowProc;
  wc.lpszClassName = kApplicationClass;
  wc.hIcon = static_cast<HICON>(::LoadImageW(instance, MAKEINTRESOURCEW(IDI_KVARIL), IMAGE_ICON, 0,
                                             0, LR_DEFAULTSIZE | LR_SHARED));
  wc.hIconSm = static_cast<HICON>(::LoadImageW(instance, MAKEINTRESOURCEW(IDI_KVARIL), IMAGE_ICON,
                                               ::GetSystemMetrics(SM_CXSMICON),
                                               ::GetSystemMetrics(SM_CYSMICON), LR_SHARED));
  ::RegisterClassExW(&wc);
  // A pop-up with a caption and a system menu: the task bar offers restore, minimise and close
  // for it. It has no size, so nothing of it is drawn.
  ::CreateWindowExW(0, kApplicationClass, Wide(shell::Tr(shell::texts::ApplicationTitle)).c_str(),
                    WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPSIBLINGS,
                    ::GetSystemMetrics(SM_CXSCREEN) / 2, ::GetSystemMetrics(SM_CYSCREEN) / 2, 0, 0,
                    nullptr, nullptr, instance, this);
}

ApplicationWindow::~ApplicationWindow() {
  if (main_ != nullptr && ::IsWindow(main_)) {
    ::RemoveWindowSubclass(main_, MainWindowHook, 1);
  }
  if (hwnd_ != nullptr && ::IsWindow(hwnd_)) {
    ::DestroyWindow(hwnd_);
  }
}

void ApplicationWindow::SetMain(HWND main) {
  main_ = main;
  ::SetWindowSubclass(main_, MainWindowHook, 1, reinterpret_cast<DWORD_PTR>(this));
}

void ApplicationWindow::Show() {
  ::ShowWindow(hwnd_, SW_SHOWNOACTIVATE);
}

namespace {

struct Program {
  HWND application;
  std::vector<HWND> windows;
};

// Whether the chain of owners from the window reaches the application window.
bool OwnedBy(HWND w, HWND application) {
  for (HWND owner = ::GetWindow(w, GW_OWNER); owner != nullptr;
       owner = ::GetWindow(owner, GW_OWNER)) {
    if (owner == application) {
      return true;
    }
  }
  return false;
}

// The visible windows of the program under the application window, from the top down, without
// its tooltips.
BOOL CALLBACK CollectShown(HWND w, LPARAM data) {
  auto* program = reinterpret_cast<Program*>(data);
  if (::IsWindowVisible(w) && OwnedBy(w, program->application) &&
      (::GetWindowLongPtrW(w, GWL_EXSTYLE) & WS_EX_TOOLWINDOW) == 0) {
    program->windows.push_back(w);
  }
  return TRUE;
}

}  // namespace

void ApplicationWindow::HideAll() {
  Program program{hwnd_, {}};
  ::EnumThreadWindows(::GetCurrentThreadId(), CollectShown, reinterpret_cast<LPARAM>(&program));
  for (HWND w : program.windows) {
    ::ShowWindow(w, SW_HIDE);
  }
  hidden_.insert(hidden_.end(), program.windows.begin(), program.windows.end());
}

void ApplicationWindow::ShowHidden() {
  // From the bottom up, so that the desktop's order comes back as it was.
  for (auto w = hidden_.rbegin(); w != hidden_.rend(); ++w) {
    if (::IsWindow(*w)) {
      ::ShowWindow(*w, SW_SHOWNA);
    }
  }
  hidden_.clear();
}

HWND ApplicationWindow::LastActive() const {
  if (main_ == nullptr || !::IsWindow(main_)) {
    return nullptr;
  }
  HWND w = ::GetLastActivePopup(main_);
  return w != nullptr && ::IsWindowVisible(w) && ::IsWindowEnabled(w) ? w : main_;
}

LRESULT ApplicationWindow::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_ACTIVATE:
      // Activated from the task bar: the keyboard goes on to the program's own window, once
      // the activation is over.
      if (LOWORD(wParam) != WA_INACTIVE && !::IsIconic(hwnd_)) {
        ::PostMessageW(hwnd_, kActivateLast, 0, 0);
      }
      return 0;
    case kActivateLast:
      if (::GetActiveWindow() == hwnd_) {
        if (HWND w = LastActive()) {
          ::SetActiveWindow(w);
        }
      }
      return 0;
    case WM_SIZE:
      // Minimised (from the main window or the task bar), it hides every window of the
      // program; restored, it shows them again.
      if (wParam == SIZE_MINIMIZED) {
        HideAll();
      } else if (wParam == SIZE_RESTORED) {
        ShowHidden();
      }
      return 0;
    case WM_CLOSE:
      // The task bar's close command closes the main window, with its question.
      if (main_ != nullptr && ::IsWindow(main_)) {
        ::PostMessageW(main_, WM_CLOSE, 0, 0);
      }
      return 0;
    case WM_DESTROY:
      hwnd_ = nullptr;
      return 0;
    default:
      break;
  }
  return ::DefWindowProcW(hwnd_, message, wParam, lParam);
}

}  // namespace win32
