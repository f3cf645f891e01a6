// What the end-to-end scenarios ask of Windows itself, from inside the same Wine desktop as
// the program: its windows as the system sees them.
//   wintool list OUT  writes one line per top-level window of the desktop:
//     handle <TAB> class <TAB> visible <TAB> x,y,w,h <TAB> client x,y,w,h on the screen
//     <TAB> title <TAB> owner's handle <TAB> enabled <TAB> foreground <TAB> on the task bar,
//     in the desktop's order from the top down, and after it one line per child: "  " class
//     <TAB> x,y,w,h <TAB> text
// The texts are UTF-8.
//   wintool time OUT CLASS PROGRAM  starts the program and writes the milliseconds until a
//     visible window of that class and of that process is there, then ends the program.
//   wintool close CLASS  posts WM_CLOSE to every top-level window of that class, as the task
//     bar's close does to the window it closes.
//   wintool clip N  puts N characters of text on the clipboard and holds it 20 s.
//   wintool answer OUT CLASS TITLE  writes the milliseconds the visible top-level window of
//     that class and title takes to answer a message, then the length of each edit in it.
#include <windows.h>

#include <cstdio>
#include <cwchar>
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
  // A window gets a task-bar button when it is visible and either owned by no window or
  // asks for one, and is no tool window.
  const LONG_PTR ex = ::GetWindowLongPtrW(w, GWL_EXSTYLE);
  HWND owner = ::GetWindow(w, GW_OWNER);
  const bool taskBar = ::IsWindowVisible(w) && (ex & WS_EX_TOOLWINDOW) == 0 &&
                       (owner == nullptr || (ex & WS_EX_APPWINDOW) != 0);
  std::fprintf(g_out, "%p\t%s\t%d\t%s\t%s\t%s\t%p\t%d\t%d\t%d\n", static_cast<void*>(w),
               ClassOf(w).c_str(), ::IsWindowVisible(w) ? 1 : 0, Rect(r).c_str(), Rect(c).c_str(),
               TextOf(w).c_str(), static_cast<void*>(owner), ::IsWindowEnabled(w) ? 1 : 0,
               ::GetForegroundWindow() == w ? 1 : 0, taskBar ? 1 : 0);
  if (::IsWindowVisible(w)) {
    ::EnumChildWindows(w, Child, 0);
  }
  return TRUE;
}

int TimeToWindow(const wchar_t* out, const wchar_t* cls, wchar_t* program) {
  LARGE_INTEGER frequency{};
  LARGE_INTEGER start{};
  LARGE_INTEGER now{};
  ::QueryPerformanceFrequency(&frequency);
  STARTUPINFOW si{};
  si.cb = sizeof si;
  PROCESS_INFORMATION pi{};
  ::QueryPerformanceCounter(&start);
  if (!::CreateProcessW(nullptr, program, nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi)) {
    return 1;
  }
  double ms = -1;
  for (int i = 0; i < 30000; ++i) {
    // Only a window of the started process: another program of the same class may already be
    // on the desktop (the figures keep a minimal window there for the whole run).
    HWND w = nullptr;
    DWORD owner = 0;
    do {
      w = ::FindWindowExW(nullptr, w, cls, nullptr);
    } while (w != nullptr &&
             (::GetWindowThreadProcessId(w, &owner) == 0 || owner != pi.dwProcessId));
    if (w != nullptr && ::IsWindowVisible(w)) {
      ::QueryPerformanceCounter(&now);
      ms = 1000.0 * static_cast<double>(now.QuadPart - start.QuadPart) /
           static_cast<double>(frequency.QuadPart);
      break;
    }
    ::Sleep(1);
  }
  ::TerminateProcess(pi.hProcess, 0);
  ::WaitForSingleObject(pi.hProcess, 5000);
  ::CloseHandle(pi.hThread);
  ::CloseHandle(pi.hProcess);
  std::FILE* f = ::_wfopen(out, L"wb");
  if (f == nullptr) {
    return 1;
  }
  std::fprintf(f, "%.1f\n", ms);
  std::fclose(f);
  return ms < 0 ? 1 : 0;
}

int Clip(size_t characters) {
  HGLOBAL data = ::GlobalAlloc(GMEM_MOVEABLE, (characters + 1) * sizeof(wchar_t));
  if (data == nullptr) {
    return 1;
  }
  auto* text = static_cast<wchar_t*>(::GlobalLock(data));
  for (size_t i = 0; i < characters; ++i) {
    text[i] = static_cast<wchar_t>(L'0' + i % 10);
  }
  text[characters] = L'\0';
  ::GlobalUnlock(data);
  if (!::OpenClipboard(nullptr)) {
    return 1;
  }
  ::EmptyClipboard();
  const bool set = ::SetClipboardData(CF_UNICODETEXT, data) != nullptr;
  ::CloseClipboard();
  ::Sleep(20000);
  return set ? 0 : 1;
}

BOOL CALLBACK EditLength(HWND w, LPARAM out) {
  if (ClassOf(w) == "Edit") {
    DWORD_PTR n = 0;
    ::SendMessageTimeoutW(w, WM_GETTEXTLENGTH, 0, 0, SMTO_ABORTIFHUNG, 5000, &n);
    std::fprintf(reinterpret_cast<std::FILE*>(out), "\t%llu", static_cast<unsigned long long>(n));
  }
  return TRUE;
}

int Answer(const wchar_t* out, const wchar_t* cls, const wchar_t* title) {
  HWND w = nullptr;
  do {
    w = ::FindWindowExW(nullptr, w, cls, title);
  } while (w != nullptr && !::IsWindowVisible(w));
  if (w == nullptr) {
    return 1;
  }
  LARGE_INTEGER frequency{};
  LARGE_INTEGER start{};
  LARGE_INTEGER now{};
  ::QueryPerformanceFrequency(&frequency);
  ::QueryPerformanceCounter(&start);
  DWORD_PTR result = 0;
  if (::SendMessageTimeoutW(w, WM_NULL, 0, 0, 0, 30000, &result) == 0) {
    return 1;
  }
  ::QueryPerformanceCounter(&now);
  // Written whole under another name first, so that a reader never finds it half written.
  const std::wstring tmp = std::wstring(out) + L".part";
  std::FILE* f = ::_wfopen(tmp.c_str(), L"wb");
  if (f == nullptr) {
    return 1;
  }
  std::fprintf(f, "%.1f",
               1000.0 * static_cast<double>(now.QuadPart - start.QuadPart) /
                   static_cast<double>(frequency.QuadPart));
  ::EnumChildWindows(w, EditLength, reinterpret_cast<LPARAM>(f));
  std::fprintf(f, "\n");
  std::fclose(f);
  return ::MoveFileExW(tmp.c_str(), out, MOVEFILE_REPLACE_EXISTING) ? 0 : 1;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc == 5 && std::wstring(argv[1]) == L"time") {
    return TimeToWindow(argv[2], argv[3], argv[4]);
  }
  if (argc == 3 && std::wstring(argv[1]) == L"close") {
    int posted = 0;
    for (HWND w = ::FindWindowExW(nullptr, nullptr, argv[2], nullptr); w != nullptr;
         w = ::FindWindowExW(nullptr, w, argv[2], nullptr)) {
      posted += ::PostMessageW(w, WM_CLOSE, 0, 0) ? 1 : 0;
    }
    return posted > 0 ? 0 : 1;
  }
  if (argc == 3 && std::wstring(argv[1]) == L"clip") {
    return Clip(std::wcstoul(argv[2], nullptr, 10));
  }
  if (argc == 5 && std::wstring(argv[1]) == L"answer") {
    return Answer(argv[2], argv[3], argv[4]);
  }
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
