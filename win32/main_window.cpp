/*
 * Builds the main window with its menu, picture buttons, board and status bar, and carries window
 * messages to the shell's program and the program's results back to the screen. The window
 * procedures find their object through the pointer in GWLP_USERDATA. Keys, commands, mouse moves
 * and clicks go into program_; changed rectangles come back through PictureChanged, which only
 * invalidates the board, and the pixels are copied when WM_PAINT arrives. The constructor makes
 * the controls without a size, and ApplyScale places them from scale_, so scale_ must be set
 * before it runs. WM_DESTROY clears the window handles, which later calls test.
 */
#include "win32/main_window.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "shell/board_picture.h"
#include "shell/keys.h"
#include "shell/layout.h"
#include "shell/texts.h"
#include "win32/dpi.h"
#include "win32/resource.h"
#include "win32/text.h"

namespace win32 {

namespace {

namespace layout = shell::layout;

// WS_CLIPCHILDREN keeps the window's own background painting off the board, the buttons and the
// status bar.
constexpr DWORD kStyle = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN;

// The inverse is in WM_COMMAND, which subtracts kFirstCommandId again: a command of value 3 has
// the identifier 103. Menu items and tool buttons share these identifiers, so both run through the
// same branch.
WORD IdOf(shell::Command command) {
  return static_cast<WORD>(kFirstCommandId + static_cast<int>(command));
}

// The icon resource of each tool button's picture, by the picture's name in the layout.
struct PictureIcon {
  std::string_view picture;
  int resource;
};
// The names must match the pictures in layout::ToolButtons exactly, since they are compared as
// text.
constexpr std::array<PictureIcon, 4> kPictureIcons = {{
    {"new_game", IDI_NEW_GAME},
    {"show_lines", IDI_SHOW_LINES},
    {"close", IDI_CLOSE},
    {"help", IDI_HELP},
}};

// Gives 0 for a name that is not in the table. No entry uses 0, so the check below can take it as
// "no icon"; being constexpr, the lookup runs at compile time there and at run time in ApplyScale.
constexpr int PictureResource(std::string_view picture) {
  for (const PictureIcon& icon : kPictureIcons) {
    if (icon.picture == picture) {
      return icon.resource;
    }
  }
  return 0;
}

// A tool button added to the layout needs its icon here (and in kvaril.rc.in).
constexpr bool EveryToolButtonHasAnIcon() {
  for (const layout::ToolButton& b : layout::ToolButtons) {
    if (PictureResource(b.picture) == 0) {
      return false;
    }
  }
  return true;
}
// A button without an entry stops the build here instead of showing up without a picture.
static_assert(EveryToolButtonHasAnIcon(), "every tool button's picture has its icon resource");

}  // namespace

// Some messages, WM_GETMINMAXINFO for one, come before WM_NCCREATE, while no object is stored yet;
// they take the default handling. hwnd_ is set here and not from CreateWindowExW's result, because
// messages handled during the creation already need it. WM_NCCREATE itself goes on through
// HandleMessage to the default procedure, whose result lets the creation continue.
LRESULT CALLBACK MainWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    const auto* cs = reinterpret_cast<const CREATESTRUCTW*>(lParam);
    auto* self = static_cast<MainWindow*>(cs->lpCreateParams);
    self->hwnd_ = hwnd;
    ::SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
  }
  auto* self = reinterpret_cast<MainWindow*>(::GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  return self != nullptr ? self->HandleMessage(hwnd, message, wParam, lParam)
                         : ::DefWindowProcW(hwnd, message, wParam, lParam);
}

// The board's pointer is stored only after its CreateWindowExW has returned, so the messages of
// its creation take the default handling.
LRESULT CALLBACK BoardProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* self = reinterpret_cast<MainWindow*>(::GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  return self != nullptr ? self->HandleBoardMessage(message, wParam, lParam)
                         : ::DefWindowProcW(hwnd, message, wParam, lParam);
}

MainWindow::MainWindow(HINSTANCE instance, HWND owner, shell::Program& program, KeyState& keys)
    : program_(program), keys_(keys), instance_(instance) {
  // The system's scale until the window stands on its screen.
  scale_ = static_cast<double>(WindowDpi(nullptr)) / kBaseDpi;
  // The scale that the first rectangle is computed with is kept, to be compared below with that of
  // the screen the window really landed on.
  const double s = scale_;

  // The menu is complete before the window is created with it. A window destroys the menu it
  // holds, so the destructor has none to free.
  menu_ = ::CreateMenu();
  for (const shell::MenuText& m : shell::kMainMenu) {
    HMENU sub = ::CreatePopupMenu();
    for (const shell::Command c : shell::MenuItems(m.menu)) {
      ::AppendMenuW(sub, MF_STRING, IdOf(c), Wide(shell::Tr(shell::TextOf(c).caption)).c_str());
    }
    ::AppendMenuW(menu_, MF_POPUP, reinterpret_cast<UINT_PTR>(sub),
                  Wide(shell::Tr(m.caption)).c_str());
  }

  // The rectangle is first computed for a client area at 0, 0, so its left and top usually come
  // out negative by the frame. Subtracting them puts the outer corner on the layout's place: with
  // left at -8 and a wanted x of 150 the shift is 158, and the window starts at 150.
  RECT r = OuterRect({0, 0, layout::MainClient(s).width, layout::MainClient(s).height}, kStyle,
                     true, WindowDpi(nullptr));
  ::OffsetRect(&r, layout::Scaled(layout::Main.x, s) - r.left,
               layout::Scaled(layout::Main.y, s) - r.top);
  r = ClampToWorkArea(r);
  ::CreateWindowExW(0, L"KvarilMainWindow",
                    Wide(shell::Tr(shell::texts::MainWindowCaption)).c_str(), kStyle, r.left, r.top,
                    r.right - r.left, r.bottom - r.top, owner, menu_, instance, this);

  // The tooltip needs hwnd_ as its owner, and the buttons register with it as they are made, so it
  // stands between the two.
  tooltip_ =
      ::CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr,
                        WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX, CW_USEDEFAULT, CW_USEDEFAULT,
                        CW_USEDEFAULT, CW_USEDEFAULT, hwnd_, nullptr, instance, nullptr);
  // hints_ and buttons_ use the same index as layout::ToolButtons; ApplyScale relies on that to
  // find each button's place and picture.
  for (size_t i = 0; i < layout::ToolButtons.size(); ++i) {
    const layout::ToolButton& place = layout::ToolButtons[i];
    HWND b = ::CreateWindowExW(
        0, L"BUTTON", Wide(shell::Tr(shell::TextOf(place.command).accessibleName)).c_str(),
        WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON | BS_ICON | BS_FLAT, 0, 0, 0, 0, hwnd_,
        reinterpret_cast<HMENU>(static_cast<UINT_PTR>(IdOf(place.command))), instance, nullptr);
    hints_[i] = Wide(shell::Tr(shell::TextOf(place.command).buttonHint));
    TTTOOLINFOW tool{};
    tool.cbSize = sizeof tool;
    // TTF_IDISHWND says that uId is the button's window handle, and TTF_SUBCLASS lets the tooltip
    // watch the button's mouse messages itself, so nothing has to be relayed to it.
    tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    tool.hwnd = hwnd_;
    tool.uId = reinterpret_cast<UINT_PTR>(b);
    // lpszText takes a writable pointer, so the text lies in hints_, which lives as long as this
    // object.
    tool.lpszText = hints_[i].data();
    ::SendMessageW(tooltip_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
    buttons_[i] = b;
  }

  board_ = ::CreateWindowExW(0, L"KvarilBoard", Wide(shell::Tr(shell::texts::BoardName)).c_str(),
                             WS_CHILD | WS_VISIBLE, 0, 0, 0, 0, hwnd_, nullptr, instance, nullptr);
  ::SetWindowLongPtrW(board_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));

  status_ = ::CreateWindowExW(0, STATUSCLASSNAMEW, L"",
                              WS_CHILD | WS_VISIBLE | CCS_NORESIZE | CCS_NOPARENTALIGN, 0, 0, 0, 0,
                              hwnd_, nullptr, instance, nullptr);
  ::SendMessageW(status_, SB_SIMPLE, TRUE, 0);
  // This must follow the creation of status_, as SetStatusText does nothing without it.
  SetStatusText(program_.StatusText());

  // The window's own screen may have another scale than the system's.
  scale_ = static_cast<double>(WindowDpi(hwnd_)) / kBaseDpi;
  ApplyScale();
  // On a screen of another scale the outer size is computed again, since both the client area and
  // the frame change with it. The upper left corner stays at r's, unless the work area forces it
  // elsewhere.
  if (s != scale_) {
    RECT outer =
        OuterRect({0, 0, layout::MainClient(scale_).width, layout::MainClient(scale_).height},
                  kStyle, true, WindowDpi(hwnd_));
    ::OffsetRect(&outer, r.left - outer.left, r.top - outer.top);
    outer = ClampToWorkArea(outer);
    ::SetWindowPos(hwnd_, nullptr, outer.left, outer.top, outer.right - outer.left,
                   outer.bottom - outer.top, SWP_NOZORDER | SWP_NOACTIVATE);
  }
}

// After an ordinary close WM_DESTROY has already cleared hwnd_, and only the font is left.
// Otherwise the window goes first, so that the status bar no longer uses the font when it is
// deleted.
MainWindow::~MainWindow() {
  if (hwnd_ != nullptr) {
    ::DestroyWindow(hwnd_);
  }
  if (font_ != nullptr) {
    ::DeleteObject(font_);
  }
}

// Needs all the controls to exist. It runs at the end of the construction and after each change of
// the screen's scale, and works from the layout's unscaled places, so that roundings do not add
// up.
void MainWindow::ApplyScale() {
  const double s = scale_;
  // The old font is deleted only after the status bar has been given the new one, since the
  // control goes on drawing with the handle it was last sent.
  HFONT old = font_;
  font_ =
      ::CreateFontW(-layout::Scaled(layout::Main.font.pixelHeight, s), 0, 0, 0, FW_NORMAL, FALSE,
                    FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                    DEFAULT_QUALITY, FIXED_PITCH | FF_MODERN, Wide(layout::Main.font.face).c_str());
  ::SendMessageW(status_, WM_SETFONT, reinterpret_cast<WPARAM>(font_), TRUE);
  if (old != nullptr) {
    ::DeleteObject(old);
  }
  const int picture = layout::Scaled(layout::ToolPictureSize, s);
  for (size_t i = 0; i < layout::ToolButtons.size(); ++i) {
    const layout::ToolButton& place = layout::ToolButtons[i];
    const layout::Rect r = layout::Scaled(place.place, s);
    ::MoveWindow(buttons_[i], r.x, r.y, r.width, r.height, TRUE);
    // With LR_SHARED the system keeps the icon, so the one set before is not destroyed here.
    HANDLE image = ::LoadImageW(instance_, MAKEINTRESOURCEW(PictureResource(place.picture)),
                                IMAGE_ICON, picture, picture, LR_SHARED);
    ::SendMessageW(buttons_[i], BM_SETIMAGE, IMAGE_ICON, reinterpret_cast<LPARAM>(image));
  }
  // The board's control is exactly as large as the picture the shell draws at the scale.
  const layout::Rect b = layout::Scaled(layout::Picture, s);
  ::MoveWindow(board_, b.x, b.y, layout::Scaled(layout::Picture.width, s),
               layout::Scaled(layout::Picture.height, s), TRUE);
  program_.SetScale(s);
  RECT client{};
  ::GetClientRect(hwnd_, &client);
  // The status bar depends on the client area and not on a fixed place, so it is laid out from the
  // current size.
  Layout(client.right, client.bottom);
}

// The status bar keeps to the bottom edge over the full width: in a client area 600 high, a bar of
// 20 starts at 580. A size message may find no bar, hence the test.
void MainWindow::Layout(int width, int height) {
  if (status_ != nullptr) {
    const int h = layout::Scaled(layout::StatusBarHeight, scale_);
    ::MoveWindow(status_, 0, height - h, width, h, TRUE);
  }
}

void MainWindow::SetStatusText(const std::string& text) {
  if (status_ != nullptr) {
    const std::wstring wide = Wide(text);
    ::SendMessageW(status_, SB_SETTEXTW, SB_SIMPLEID, reinterpret_cast<LPARAM>(wide.c_str()));
    // The bar's own window text is the same, for what reads windows from outside (screen
    // readers, the end-to-end tests); in simple mode it is not drawn.
    ::SetWindowTextW(status_, wide.c_str());
  }
}

// MF_BYCOMMAND finds the item in whichever submenu holds it, so the caller needs no position.
void MainWindow::SetCommandEnabled(shell::Command command, bool enabled) {
  if (hwnd_ != nullptr) {
    ::EnableMenuItem(menu_, IdOf(command), MF_BYCOMMAND | (enabled ? MF_ENABLED : MF_GRAYED));
    ::DrawMenuBar(hwnd_);
  }
}

void MainWindow::PictureChanged() {
  // The board's window shows the picture's pixels one for one: only what changed is painted.
  for (const layout::Rect& r : program_.TakeChangedRects()) {
    // The rectangles are taken from the program even when no board is there to show them.
    if (board_ != nullptr) {
      const RECT area{r.x, r.y, r.x + r.width, r.y + r.height};
      ::InvalidateRect(board_, &area, FALSE);
    }
  }
}

// UpdateWindow has WM_PAINT handled before it returns, without waiting for the message loop, so
// the new picture is on the screen when the caller goes on.
void MainWindow::RepaintPicture() {
  PictureChanged();
  if (board_ != nullptr) {
    ::UpdateWindow(board_);
  }
}

// The program sees every key passed here, but the result decides who else does. Alt+F4 arrives as
// WM_SYSKEYDOWN and gives false, so Windows still closes the window with it; F10 arrives the same
// way and gives true.
bool MainWindow::Key(UINT message, WPARAM vk) {
  const bool down = message == WM_KEYDOWN || message == WM_SYSKEYDOWN;
  bool shift = ::GetKeyState(VK_SHIFT) < 0;
  if (vk == VK_SHIFT) {
    shift = down;  // the Shift key's own press holds Shift, its release does not
  }
  const int key = static_cast<int>(vk);
  if (down) {
    program_.KeyDown(key, shift);
  } else {
    program_.KeyUp(key, shift);
  }
  // F10 is the game's key, not the one that opens the menu bar.
  return vk == VK_F10 || message == WM_KEYDOWN || message == WM_KEYUP;
}

void MainWindow::PaintBoard(HDC dc) {
  const shell::Pixmap& p = program_.Picture();
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = p.Width();
  // A positive height would mean rows from the bottom up and turn the picture upside down. A
  // picture 300 high is passed as -300.
  info.bmiHeader.biHeight = -p.Height();  // top-down rows, as the picture holds them
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  // The shell draws the picture at the window's scale; it is copied as it is, within the
  // painted region that the changed rectangles make.
  ::SetDIBitsToDevice(dc, 0, 0, static_cast<DWORD>(p.Width()), static_cast<DWORD>(p.Height()), 0, 0,
                      0, static_cast<UINT>(p.Height()), p.Data(), &info, DIB_RGB_COLORS);
}

LRESULT MainWindow::HandleBoardMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_PAINT: {
      // BeginPaint also marks the area as painted. Without this pair Windows would go on sending
      // WM_PAINT.
      PAINTSTRUCT ps;
      HDC dc = ::BeginPaint(board_, &ps);
      PaintBoard(dc);
      ::EndPaint(board_, &ps);
      return 0;
    }
    case WM_ERASEBKGND:
      // Claims the background as erased, as the picture covers the whole control; erasing first
      // would make it flicker.
      return 1;
    case WM_MOUSEMOVE:
      // The halves of lParam are signed: while the mouse is captured it may stand left of or above
      // the board, and 0xFFFB then means -5, not 65531.
      program_.MouseMoveOnScreen(static_cast<short>(LOWORD(lParam)),
                                 static_cast<short>(HIWORD(lParam)));
      return 0;
    case WM_LBUTTONDOWN:
      // The capture brings the button's release here even when the mouse has left the board by
      // then.
      pressed_ = true;
      ::SetCapture(board_);
      return 0;
    case WM_LBUTTONUP: {
      // ReleaseCapture sends WM_CAPTURECHANGED before it returns, and that clears pressed_, so the
      // state is read first.
      const bool wasPressed = pressed_;
      pressed_ = false;
      ::ReleaseCapture();
      RECT r{};
      ::GetClientRect(board_, &r);
      const POINT pt{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
      // A click counts only if it began on the board and ends on it; dragging off before letting
      // go cancels it. Click takes no position: the program gets positions from the mouse moves.
      if (wasPressed && ::PtInRect(&r, pt)) {
        program_.Click();
      }
      return 0;
    }
    case WM_CAPTURECHANGED:
      // Another window has taken the capture, so the release may never come here and the press is
      // forgotten.
      pressed_ = false;
      return 0;
    default:
      return ::DefWindowProcW(board_, message, wParam, lParam);
  }
}

LRESULT MainWindow::HandleMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_SYSKEYDOWN:
    case WM_SYSKEYUP:
      if (Key(message, wParam)) {
        return 0;
      }
      break;
    case WM_COMMAND: {
      const WORD id = LOWORD(wParam);
      // The range is tested before the cast, so that the number is one of the enumeration's
      // commands. lParam is 0 for a menu item and the control's handle for a button.
      if (id >= kFirstCommandId && id < kFirstCommandId + shell::kCommands.size()) {
        if (lParam != 0) {
          ::SetFocus(hwnd_);  // a tool button keeps no keyboard focus
        }
        program_.Run(static_cast<shell::Command>(id - kFirstCommandId));
        return 0;
      }
      break;
    }
    case WM_SIZE:
      Layout(LOWORD(lParam), HIWORD(lParam));
      return 0;
    case WM_DPICHANGED: {
      // Dragged onto a screen of another scale: laid out again at it, in the rectangle that
      // the system suggests.
      scale_ = static_cast<double>(HIWORD(wParam)) / kBaseDpi;
      const RECT* suggested = reinterpret_cast<const RECT*>(lParam);
      ::SetWindowPos(hwnd_, nullptr, suggested->left, suggested->top,
                     suggested->right - suggested->left, suggested->bottom - suggested->top,
                     SWP_NOZORDER | SWP_NOACTIVATE);
      ApplyScale();
      return 0;
    }
    case WM_CLOSE:
      // During a watch nothing is asked or destroyed; KeyState keeps the request and makes it
      // again at the end.
      if (keys_.Watching()) {
        keys_.HoldClose(hwnd_);
        return 0;
      }
      // A box of the program disables the window while it is open; a close that reaches it
      // then (posted by the task bar's close, say) is ignored, as its close box is, and never
      // asks a second question over the first.
      if (!::IsWindowEnabled(hwnd_)) {
        return 0;
      }
      // A refusal leaves everything open. Otherwise the side windows vanish first; entries that
      // SetOthers has not filled are null and are skipped.
      if (program_.CloseQuery()) {
        for (HWND w : others_) {
          if (w != nullptr) {
            ::ShowWindow(w, SW_HIDE);
          }
        }
        ::DestroyWindow(hwnd_);
      }
      return 0;
    case WM_DESTROY:
      // Sent from inside DestroyWindow, before the child windows go. From here on Open() is false,
      // and the methods that test these handles do nothing.
      hwnd_ = nullptr;
      board_ = nullptr;
      status_ = nullptr;
      ::PostQuitMessage(0);
      return 0;
    default:
      break;
  }
  // Uses the parameter and not hwnd_, because messages such as WM_NCDESTROY still come after
  // WM_DESTROY has cleared the member.
  return ::DefWindowProcW(hwnd, message, wParam, lParam);
}

}  // namespace win32
