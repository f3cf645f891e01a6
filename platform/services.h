// The seam through which the program reaches everything interactive or environmental:
// message boxes, pop-up menus, the mouse cursor, the free disk space, the clock and the
// keyboard's current state. The running program installs the Qt implementation; tests
// install a scripted stand-in that records what was shown and answers as told.
#pragma once

#include <cstdint>
#include <string>

namespace platform {

// Kinds of the typed message dialog; the kind gives the icon and the caption.
enum class MsgKind { Warning, Error, Information };

struct Point {
  int32_t X = 0;
  int32_t Y = 0;
  friend bool operator==(const Point&, const Point&) = default;
};

// Local time of day, broken into its parts.
struct TimeOfDay {
  int32_t Hour = 0;    // 0..23
  int32_t Minute = 0;  // 0..59
  int32_t Second = 0;  // 0..59
};

// Virtual-key codes of the keys whose current state the program reads or handles.
inline constexpr int VK_SHIFT = 0x10;
inline constexpr int VK_CONTROL = 0x11;
inline constexpr int VK_ESCAPE = 0x1B;
inline constexpr int VK_F1 = 112;
inline constexpr int VK_F5 = 116;
inline constexpr int VK_F7 = 118;
inline constexpr int VK_F8 = 119;
inline constexpr int VK_F9 = 120;
inline constexpr int VK_F10 = 121;
inline constexpr int VK_F11 = 122;
inline constexpr int VK_F12 = 123;

class PopupMenu;

class Services {
 public:
  Services() = default;
  Services(const Services&) = delete;
  Services& operator=(const Services&) = delete;
  virtual ~Services() = default;

  // Modal typed message dialog with a single OK button.
  virtual void MessageDlg(MsgKind kind, const std::string& text) = 0;
  // Modal message box with OK and Cancel and no icon; true only when OK closed it.
  virtual bool ConfirmBox(const std::string& text, const std::string& caption) = 0;
  // Opens the menu with its top-left corner at a screen point and returns when it closes;
  // a chosen item's handler has run by then.
  virtual void Popup(PopupMenu& menu, Point screen) = 0;
  // The mouse cursor's position in screen coordinates.
  virtual Point CursorPos() = 0;
  // Free bytes on the drive of the working directory, -1 when it cannot be read.
  virtual int64_t DiskFree() = 0;
  virtual TimeOfDay Time() = 0;
  // Whether Escape, Shift or Control is down. Inside a key watch the answer comes from the
  // key events that have arrived by the last Idle pass, and a key pressed since the pass
  // before counts as down even when it is up again.
  virtual bool KeyDown(int vk) = 0;
  // A key watch: the caller holds the thread and reads the keys; input to the windows is
  // kept back and delivered when the watch ends.
  virtual void BeginKeyWatch() = 0;
  virtual void EndKeyWatch() = 0;
  // One pass of a waiting loop that holds the thread: lets the windows repaint, takes in
  // the keys and waits until the next event or a few milliseconds, whichever comes first.
  virtual void Idle() = 0;
};

// The services in use. SetServices returns the previous ones.
Services& Sys();
Services* SetServices(Services* services);

// A key watch for the length of a scope.
class KeyWatch {
 public:
  KeyWatch() { Sys().BeginKeyWatch(); }
  ~KeyWatch() { Sys().EndKeyWatch(); }
  KeyWatch(const KeyWatch&) = delete;
  KeyWatch& operator=(const KeyWatch&) = delete;
};

}  // namespace platform
