// The dots per inch of a window's screen, and a window's outer size for a client area at them.
// The calls of Windows 10 are looked up when the program runs, so that it still starts on a
// system without them (where every screen has the system's dots per inch).
#pragma once

#include <algorithm>

#include "win32/system_header.h"

namespace win32 {

inline constexpr UINT kBaseDpi = 96;

// The dots per inch of the screen a window stands on; the system's for no window.
inline UINT WindowDpi(HWND hwnd) {
  using ForWindow = UINT(WINAPI*)(HWND);
  static const auto forWindow = reinterpret_cast<ForWindow>(reinterpret_cast<void*>(
      ::GetProcAddress(::GetModuleHandleW(L"user32.dll"), "GetDpiForWindow")));
  if (hwnd != nullptr && forWindow != nullptr) {
    const UINT dpi = forWindow(hwnd);
    if (dpi != 0) {
      return dpi;
    }
  }
  HDC screen = ::GetDC(nullptr);
  const int dpi = ::GetDeviceCaps(screen, LOGPIXELSX);
  ::ReleaseDC(nullptr, screen);
  return dpi > 0 ? static_cast<UINT>(dpi) : kBaseDpi;
}

// The outer rectangle of a window with this style whose client area is the rectangle given,
// with the frame of those dots per inch.
inline RECT OuterRect(RECT client, DWORD style, bool menu, UINT dpi) {
  using ForDpi = BOOL(WINAPI*)(LPRECT, DWORD, BOOL, DWORD, UINT);
  static const auto forDpi = reinterpret_cast<ForDpi>(reinterpret_cast<void*>(
      ::GetProcAddress(::GetModuleHandleW(L"user32.dll"), "AdjustWindowRectExForDpi")));
  if (forDpi == nullptr || !forDpi(&client, style, menu ? TRUE : FALSE, 0, dpi)) {
    ::AdjustWindowRectEx(&client, style, menu ? TRUE : FALSE, 0);
  }
  return client;
}

// Moves and shrinks a window's outer rectangle into the work area of the screen it is mostly
// on, so that no part of it stands off that screen or under the task bar.
inline RECT ClampToWorkArea(RECT r) {
  MONITORINFO info{};
  info.cbSize = sizeof info;
  if (!::GetMonitorInfoW(::MonitorFromRect(&r, MONITOR_DEFAULTTONEAREST), &info)) {
    return r;
  }
  const RECT& work = info.rcWork;
  const LONG w = std::min(r.right - r.left, work.right - work.left);
  const LONG h = std::min(r.bottom - r.top, work.bottom - work.top);
  const LONG x = std::max(work.left, std::min(r.left, work.right - w));
  const LONG y = std::max(work.top, std::min(r.top, work.bottom - h));
  return RECT{x, y, x + w, y + h};
}

}  // namespace win32
