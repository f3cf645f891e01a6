// The smallest Win32 program with what the main window's frame has, built as kvaril.exe is
// (statically, with the same manifest): a window with a menu bar and a status bar. The
// yardstick for the start-to-window figure.
#include <windows.h>
// windows.h first: the common controls need its types.
#include <commctrl.h>

#include <initializer_list>

namespace {

LRESULT CALLBACK Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_DESTROY) {
    ::PostQuitMessage(0);
    return 0;
  }
  return ::DefWindowProcW(hwnd, message, wParam, lParam);
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
  INITCOMMONCONTROLSEX controls{sizeof controls, ICC_BAR_CLASSES};
  ::InitCommonControlsEx(&controls);
  WNDCLASSW wc{};
  wc.lpfnWndProc = Proc;
  wc.hInstance = instance;
  wc.lpszClassName = L"MinimalWindow";
  wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
  ::RegisterClassW(&wc);
  HMENU menu = ::CreateMenu();
  for (const wchar_t* caption : {L"Game", L"Help"}) {
    HMENU sub = ::CreatePopupMenu();
    ::AppendMenuW(sub, MF_STRING, 1, L"Item");
    ::AppendMenuW(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(sub), caption);
  }
  HWND w = ::CreateWindowExW(0, L"MinimalWindow", L"Minimal", WS_OVERLAPPEDWINDOW, 11, 111, 1001,
                             623, nullptr, menu, instance, nullptr);
  HWND status = ::CreateWindowExW(0, STATUSCLASSNAMEW, L"", WS_CHILD | WS_VISIBLE, 0, 0, 0, 0, w,
                                  nullptr, instance, nullptr);
  ::SendMessageW(status, SB_SIMPLE, TRUE, 0);
  ::ShowWindow(w, SW_SHOWNORMAL);
  ::UpdateWindow(w);
  MSG msg;
  while (::GetMessageW(&msg, nullptr, 0, 0) > 0) {
    ::DispatchMessageW(&msg);
  }
  return 0;
}
