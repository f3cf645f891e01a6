// What the end-to-end scenarios ask of Windows itself, from inside the same Wine desktop as
// the program: its windows as the system sees them.
//   wintool list OUT  writes one line per top-level window of the desktop:
//     handle <TAB> class <TAB> visible <TAB> x,y,w,h <TAB> client x,y,w,h on the screen
//     <TAB> title, and after it one line per child: "  " class <TAB> x,y,w,h <TAB> text
// The texts are UTF-8.
#include <windows.h>

#include <cstdio>
#include <string>

namespace {

std::string Utf8(const wchar_t* text) {
  const int n = ::WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
  std::string out(static_cast<size_t>(n > 0 ? n : 1), '\0');
  ::WideCharToMultiByte(CP_UTF8, 0, text, -1, out.data(), n, nullptr, nullptr);
  out.resize(out.size() - 1);
  for (char& c : out) {
    if (c == '\n' || c == '\r' || c == '\t') {
      c = ' ';
    }
  }
  return out;
}

std::string TextOf(HWND w) {
  wchar_t buffer[4096] = {};
  DWORD_PTR n = 0;
  ::SendMessageTimeoutW(w, WM_GETTEXT, 4096, reinterpret_cast<LPARAM>(buffer), SMTO_ABORTIFHUNG,
                        500, &n);
  return Utf8(buffer);
}

std::string ClassOf(HWND w) {
  wchar_t buffer[256] = {};
  ::GetClassNameW(w, buffer, 256);
  return Utf8(buffer);
}

std::string Rect(const RECT& r) {
  return std::to_string(r.left) + "," + std::to_string(r.top) + "," +
         std::to_string(r.right - r.left) + "," + std::to_string(r.bottom - r.top);
}

std::FILE* g_out = nullptr;

BOOL CALLBACK Child(HWND w, LPARAM) {
  RECT r{};
  ::GetWindowRect(w, &r);
  std::fprintf(g_out, "  %s\t%s\t%d\t%s\n", ClassOf(w).c_str(), Rect(r).c_str(),
               ::IsWindowVisible(w) ? 1 : 0, TextOf(w).c_str());
  return TRUE;
}

BOOL CALLBACK TopLevel(HWND w, LPARAM) {
  RECT r{};
  ::GetWindowRect(w, &r);
  RECT c{};
  ::GetClientRect(w, &c);
  POINT origin{0, 0};
  ::ClientToScreen(w, &origin);
  ::OffsetRect(&c, origin.x, origin.y);
  std::fprintf(g_out, "%p\t%s\t%d\t%s\t%s\t%s\n", static_cast<void*>(w), ClassOf(w).c_str(),
               ::IsWindowVisible(w) ? 1 : 0, Rect(r).c_str(), Rect(c).c_str(), TextOf(w).c_str());
  if (::IsWindowVisible(w)) {
    ::EnumChildWindows(w, Child, 0);
  }
  return TRUE;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc != 3 || std::wstring(argv[1]) != L"list") {
    return 2;
  }
  const std::wstring tmp = std::wstring(argv[2]) + L".part";
  g_out = ::_wfopen(tmp.c_str(), L"wb");
  if (g_out == nullptr) {
    return 1;
  }
  ::EnumWindows(TopLevel, 0);
  std::fclose(g_out);
  return ::MoveFileExW(tmp.c_str(), argv[2], MOVEFILE_REPLACE_EXISTING) ? 0 : 1;
}
