// The help and About windows and the settings dialog: top-level windows created hidden at the
// start, shown non-modally, hidden again by their close box.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "shell/layout.h"
#include "shell/settings.h"
#include "win32/key_state.h"
#include "win32/system_header.h"

namespace win32 {

// Registers the window classes of this file and of the main window.
void RegisterWindowClasses(HINSTANCE instance);

// A window that only hides on its close box (and waits with that during a key watch).
class SideWindow {
 public:
  SideWindow() = default;
  SideWindow(const SideWindow&) = delete;
  SideWindow& operator=(const SideWindow&) = delete;
  virtual ~SideWindow();
  // The native window.
  HWND Window() const { return hwnd_; }
  // Makes it visible; nothing changes when it is shown already.
  void Show();
  void Hide();

 protected:
  void Create(HINSTANCE instance, HWND owner, const std::string& caption,
              const shell::layout::Window& place, KeyState& keys);
  // A control at its place in the layout, with the window's font, kept at the window's scale.
  HWND Child(const wchar_t* cls, const std::wstring& text, DWORD style,
             const shell::layout::Rect& place, WORD id);
  // Places the controls and the font at the scale.
  void ApplyScale();
  virtual bool Command(WORD id, WORD code);
  // The client area's new size.
  virtual void Resized(int width, int height);
  HWND hwnd_ = nullptr;
  HFONT font_ = nullptr;
  double scale_ = 1;

 private:
  friend LRESULT CALLBACK SideWindowProc(HWND, UINT, WPARAM, LPARAM);
  KeyState* keys_ = nullptr;
  const shell::layout::Window* place_ = nullptr;
  std::vector<std::pair<HWND, shell::layout::Rect>> children_;
};

// The help or About window: one multi-line edit, not read-only, with the lines.
class TextWindow : public SideWindow {
 public:
  TextWindow(HINSTANCE instance, HWND owner, const std::string& caption,
             const shell::layout::Window& place, const std::vector<std::string>& lines,
             KeyState& keys);
  HWND edit = nullptr;

 protected:
  void Resized(int width, int height) override;
};

class SettingsDialog : public SideWindow {
 public:
  SettingsDialog(HINSTANCE instance, HWND owner, KeyState& keys);
  // Shows the dialog with the settings: each number in its edit, the boxes asked for ticked;
  // never clears a tick.
  void ShowSettings(const game::Settings& settings);
  std::function<void(const shell::SettingEntries& entries)> OnAccept;

  // Per row of shell::kSettings: a number's edit or a box, and a number's label.
  std::array<HWND, shell::SettingCount> controls{};
  std::array<HWND, shell::SettingCount> labels{};
  HWND acceptButton = nullptr;

 protected:
  bool Command(WORD id, WORD code) override;
};

}  // namespace win32
