// The application window: a visible window of no size that carries the program's title and
// owns the main window, so that the task bar's button of the program reads the title (not the
// main window's caption) and stands for all its windows. Minimising the main window minimises
// this one, which hides every window of the program; restoring it from the task bar brings them
// back and gives the keyboard to the window that had it. The windows the main window owns stay
// above it.
#pragma once

#include <vector>

#include "win32/system_header.h"

namespace win32 {

class ApplicationWindow {
 public:
  explicit ApplicationWindow(HINSTANCE instance);
  ~ApplicationWindow();
  ApplicationWindow(const ApplicationWindow&) = delete;
  ApplicationWindow& operator=(const ApplicationWindow&) = delete;

  // The native window.
  HWND Window() const { return hwnd_; }
  // The main window, owned by this one; its minimise command minimises the program.
  void SetMain(HWND main);
  // Shows the task bar's button without taking the keyboard.
  void Show();

 private:
  friend LRESULT CALLBACK ApplicationWindowProc(HWND, UINT, WPARAM, LPARAM);
  friend LRESULT CALLBACK MainWindowHook(HWND, UINT, WPARAM, LPARAM, UINT_PTR, DWORD_PTR);
  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);
  // The window of the program that last had the keyboard, when it can take it again.
  HWND LastActive() const;
  void HideAll();
  void ShowHidden();

  HWND hwnd_ = nullptr;
  HWND main_ = nullptr;
  // What minimising hid.
  std::vector<HWND> hidden_;
};

}  // namespace win32
