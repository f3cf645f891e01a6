// The main window: the menu bar, the tool bar of four picture buttons with their hints as
// tooltips, the board picture shown from the program's pixels, and the status bar. Every key
// of the window and its controls reaches the program before any control sees it.
#pragma once

#include <array>
#include <string>

#include "shell/commands.h"
#include "shell/layout.h"
#include "shell/program.h"
#include "win32/key_state.h"
#include "win32/system_header.h"

namespace win32 {

// The menu and button identifiers: one per command, in the order of the enumeration.
inline constexpr WORD kFirstCommandId = 100;

class MainWindow {
 public:
  // Owned by the application window (owner), which stands for it on the task bar.
  MainWindow(HINSTANCE instance, HWND owner, shell::Program& program, KeyState& keys);
  ~MainWindow();
  MainWindow(const MainWindow&) = delete;
  MainWindow& operator=(const MainWindow&) = delete;

  // The native window; null once it is destroyed.
  HWND Window() const { return hwnd_; }
  bool Open() const { return hwnd_ != nullptr; }
  // The scale of the window's screen: 1 at 96 dots per inch, 1.5 at 144.
  double Scale() const { return scale_; }
  // A key message of the window or of one of its controls; true when it is handled.
  bool Key(UINT message, WPARAM vk);
  void SetStatusText(const std::string& text);
  void SetCommandEnabled(shell::Command command, bool enabled);
  void PictureChanged();
  void RepaintPicture();
  // Windows closed along with the main window.
  void SetOthers(std::array<HWND, 3> others) { others_ = others; }

 private:
  friend LRESULT CALLBACK MainWindowProc(HWND, UINT, WPARAM, LPARAM);
  friend LRESULT CALLBACK BoardProc(HWND, UINT, WPARAM, LPARAM);
  LRESULT HandleMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT HandleBoardMessage(UINT message, WPARAM wParam, LPARAM lParam);
  void Layout(int width, int height);
  // Places the controls, the fonts and the pictures at the scale, and has the shell draw the
  // board at it.
  void ApplyScale();
  void PaintBoard(HDC dc);

  shell::Program& program_;
  KeyState& keys_;
  HWND hwnd_ = nullptr;
  HWND board_ = nullptr;
  HWND status_ = nullptr;
  HWND tooltip_ = nullptr;
  HMENU menu_ = nullptr;
  std::array<HWND, shell::layout::ToolButtons.size()> buttons_{};
  HINSTANCE instance_ = nullptr;
  double scale_ = 1;
  HFONT font_ = nullptr;
  bool pressed_ = false;
  std::array<std::wstring, shell::layout::ToolButtons.size()> hints_;
  std::array<HWND, 3> others_{};
};

}  // namespace win32
