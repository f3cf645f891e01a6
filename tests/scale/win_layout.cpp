// The layout of the program's windows as Windows sees them, from inside the same Wine desktop,
// for the scale scenarios: win_layout OUT FACE HEIGHT writes, for each of the program's top-level
// windows (shown or not), one line
//   window <TAB> class <TAB> title <TAB> dots per inch <TAB> client width,height
// and after it one line per control
//   control <TAB> class <TAB> x,y,w,h in the client area <TAB> width,height its text needs
//   <TAB> text
// where the width its text needs is measured with the font the program makes for its side
// windows (FACE, HEIGHT pixels at 96 dots per inch, at the window's dots per inch; a font of
// another process cannot be selected here), plus the box of a check box and the edges of a
// push button. The texts are UTF-8.
#include <windows.h>

#include <cstdio>
#include <string>

namespace {

std::string Utf8(const std::wstring& text) {
  const int n = ::WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, nullptr, 0, nullptr, nullptr);
  std::string out(static_cast<size_t>(n > 0 ? n : 1), '\0');
  ::WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, out.data(), n, nullptr, nullptr);
  out.resize(out.size() - 1);
  for (char& c : out) {
    if (c == '\n' || c == '\r' || c == '\t') {
      c = ' ';
    }
  }
  return out;
}

std::wstring TextOf(HWND w) {
  wchar_t buffer[4096] = {};
  ::GetWindowTextW(w, buffer, 4096);
  return buffer;
}

std::wstring ClassOf(HWND w) {
  wchar_t buffer[256] = {};
  ::GetClassNameW(w, buffer, 256);
  return buffer;
}

UINT DpiOf(HWND w) {
  using ForWindow = UINT(WINAPI*)(HWND);
  const auto forWindow = reinterpret_cast<ForWindow>(reinterpret_cast<void*>(
      ::GetProcAddress(::GetModuleHandleW(L"user32.dll"), "GetDpiForWindow")));
  return forWindow != nullptr ? forWindow(w) : 0;
}

std::FILE* g_out = nullptr;
HWND g_parent = nullptr;
const wchar_t* g_face = L"";
int g_height = 11;

// The size the control's text needs in it, measured with its own font.
SIZE Needed(HWND w, const std::wstring& cls, const std::wstring& text) {
  SIZE size{0, 0};
  if (text.empty() ||
      (cls != L"Button" && cls != L"BUTTON" && cls != L"Static" && cls != L"STATIC")) {
    return size;
  }
  if ((::GetWindowLongPtrW(w, GWL_STYLE) & (BS_ICON | BS_BITMAP)) != 0 &&
      (cls == L"Button" || cls == L"BUTTON")) {
    return size;  // a picture button shows no text
  }
  const UINT dpi = DpiOf(w) != 0 ? DpiOf(w) : 96;
  HFONT font =
      ::CreateFontW(-::MulDiv(g_height, static_cast<int>(dpi), 96), 0, 0, 0, FW_NORMAL, FALSE,
                    FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                    DEFAULT_QUALITY, DEFAULT_PITCH | FF_SWISS, g_face);
  HDC dc = ::GetDC(w);
  HGDIOBJ old = ::SelectObject(dc, font);
  ::GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
  ::SelectObject(dc, old);
  ::ReleaseDC(w, dc);
  ::DeleteObject(font);
  if (cls == L"Button" || cls == L"BUTTON") {
    const LONG_PTR type = ::GetWindowLongPtrW(w, GWL_STYLE) & BS_TYPEMASK;
    if (type == BS_CHECKBOX || type == BS_AUTOCHECKBOX) {
      // The box, 13 pixels at 96 dots per inch, and the gap of 4 before the text.
      size.cx += ::MulDiv(17, static_cast<int>(dpi), 96);
    } else {
      // The push button's edges, two pixels a side.
      size.cx += 4;
      size.cy += 4;
    }
  }
  return size;
}

BOOL CALLBACK Control(HWND w, LPARAM) {
  if (::GetParent(w) != g_parent) {
    return TRUE;
  }
  RECT r{};
  ::GetWindowRect(w, &r);
  ::MapWindowPoints(nullptr, g_parent, reinterpret_cast<POINT*>(&r), 2);
  const std::wstring cls = ClassOf(w);
  const std::wstring text = TextOf(w);
  const SIZE need = Needed(w, cls, text);
  std::fprintf(g_out, "control\t%s\t%ld,%ld,%ld,%ld\t%ld,%ld\t%s\n", Utf8(cls).c_str(), r.left,
               r.top, r.right - r.left, r.bottom - r.top, need.cx, need.cy, Utf8(text).c_str());
  return TRUE;
}

BOOL CALLBACK TopLevel(HWND w, LPARAM) {
  const std::wstring cls = ClassOf(w);
  if (cls != L"KvarilMainWindow" && cls != L"KvarilSideWindow") {
    return TRUE;
  }
  RECT c{};
  ::GetClientRect(w, &c);
  std::fprintf(g_out, "window\t%s\t%s\t%u\t%ld,%ld\n", Utf8(cls).c_str(), Utf8(TextOf(w)).c_str(),
               DpiOf(w), c.right, c.bottom);
  g_parent = w;
  ::EnumChildWindows(w, Control, 0);
  return TRUE;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc != 4) {
    return 2;
  }
  g_face = argv[2];
  g_height = ::_wtoi(argv[3]);
  // Coordinates as the program sees them, not stretched for a program that knows no scale.
  using Awareness = BOOL(WINAPI*)(HANDLE);
  const auto aware = reinterpret_cast<Awareness>(reinterpret_cast<void*>(
      ::GetProcAddress(::GetModuleHandleW(L"user32.dll"), "SetProcessDpiAwarenessContext")));
  if (aware != nullptr) {
    aware(reinterpret_cast<HANDLE>(static_cast<LONG_PTR>(-4)));  // per monitor, version 2
  } else {
    ::SetProcessDPIAware();
  }
  std::FILE* f = ::_wfopen(argv[1], L"wb");
  if (f == nullptr) {
    return 1;
  }
  g_out = f;
  ::EnumWindows(TopLevel, 0);
  std::fclose(f);
  return 0;
}
