// The seam from the shell to a front end: what the program's behaviour asks of the windows
// and the system it runs on. Each front end implements it once; tests use a scripted one.
// Nothing here names a toolkit type.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "game/game_state.h"
#include "shell/commands.h"

namespace shell {

// Kinds of the typed message dialog; the kind gives the icon and the caption.
enum class MsgKind { Warning, Error, Information };

struct Point {
  int32_t X = 0;
  int32_t Y = 0;
  friend bool operator==(const Point&, const Point&) = default;
};

// One item of a pop-up menu.
struct MenuItem {
  std::string caption;
  bool enabled = true;
};

class Ui {
 public:
  Ui() = default;
  Ui(const Ui&) = delete;
  Ui& operator=(const Ui&) = delete;
  virtual ~Ui() = default;

  // Modal typed message dialog with a single OK button.
  virtual void MessageDlg(MsgKind kind, const std::string& text) = 0;
  // Modal message box with OK and Cancel and no icon; true only when OK closed it.
  virtual bool ConfirmBox(const std::string& text, const std::string& caption) = 0;
  // Opens a pop-up menu with its top-left corner at a screen point and returns when it
  // closes: the index of the item chosen, or -1 when the menu was dismissed. A disabled item
  // cannot be chosen; items are picked with the left mouse button.
  virtual int Popup(const std::vector<MenuItem>& items, Point screen) = 0;
  // The mouse cursor's position in screen coordinates.
  virtual Point CursorPos() = 0;
  // Free bytes on the drive of the working directory, -1 when it cannot be read.
  virtual int64_t DiskFree() = 0;
  // Whether the system keeps no file of the program at all (a browser that blocks the site's
  // data): the settings then live in memory only.
  virtual bool StorageRefused() { return false; }
  // Milliseconds of a clock that only goes forward, whatever happens to the time of day.
  virtual int64_t Milliseconds() = 0;

  // Whether Escape, Shift or Control is down. Inside a key watch the answer comes from the
  // key events that have arrived by the last Wait or the last message box, and a key
  // pressed since the Wait before counts as down even when it is up again.
  virtual bool KeyDown(int key) = 0;
  // A key watch: the caller holds the thread and reads the keys; all other input to the
  // program's windows, closing them included, is kept back and delivered in order when the
  // watch ends, except the events of the keys that steered it (Escape, Control, and Shift
  // held for Shift+Escape).
  virtual void BeginKeyWatch() = 0;
  virtual void EndKeyWatch() = 0;
  // One pass of a waiting loop that holds the thread: lets the windows repaint, takes in the
  // keys, and returns when KeyDown may answer differently or when Milliseconds() reaches
  // deadlineMs, whichever comes first. It does not wait at all
  //  - when the deadline has been reached already, or
  //  - when a change of a key that has arrived is still to be read (a tap reads as down at
  //    one Wait and as up at the next, so the Wait after a tap returns at once).
  // Otherwise it sleeps until a key event arrives (or any other input or window-system event:
  // returning early is allowed, the caller reads the keys and the clock again and waits
  // again) or until the deadline. Without a deadline (std::nullopt) only such an event ends
  // the wait: the caller passes none while only a key's release can end it. A front end
  // wakes only for these reasons, never on a timer of its own, save where it must to tell a
  // key's state (e.g. a release that waits for a repeat's press).
  virtual void Wait(std::optional<int64_t> deadlineMs) = 0;

  // The board picture has changed; it is shown when the window is next painted.
  virtual void PictureChanged() = 0;
  // Paints the board picture on screen at once.
  virtual void RepaintPicture() = 0;
  // Repaints the whole main window.
  virtual void RepaintWindow() = 0;
  virtual void SetStatusText(const std::string& text) = 0;
  // Enables or disables a command's menu item.
  virtual void SetCommandEnabled(Command command, bool enabled) = 0;
  // Asks the main window to close, as its close box does: the front end asks the program's
  // close query and closes when it allows.
  virtual void CloseMainWindow() = 0;
  // Makes the help or About window visible, non-modal; nothing changes when it is shown.
  virtual void ShowHelp() = 0;
  virtual void ShowAbout() = 0;
  // Shows the settings dialog, non-modal, with the settings as ShownEntries gives them: each
  // number in its edit, the boxes asked for ticked; a box not asked for keeps its state.
  virtual void ShowSettings(const game::Settings& settings) = 0;
  virtual void HideSettings() = 0;
  // Tells a screen reader what the picture shows now and no text of a window says (a line of
  // the closed-line display, the display's end). A front end without one says nothing.
  virtual void Tell(const std::string& /*text*/) {}
  // Runs work that waits on the system (a save that syncs the disk) and returns when it has
  // ended, passing on what it throws. A front end that can runs it on another thread and
  // meanwhile keeps its windows painted, holding back all input (closes included) until it has
  // ended, so that the program sees nothing happen in between; the others run it here.
  virtual void Aside(const std::function<void()>& work) { work(); }
  // Moves the keyboard's focus on the board to a drawn cell (Colour ignored), where the board
  // takes the keys.
  virtual void FocusCell(const game::Cell& /*cell*/) {}
};

// A key watch for the length of a scope.
class KeyWatch {
 public:
  explicit KeyWatch(Ui& ui) : ui_(ui) { ui_.BeginKeyWatch(); }
  ~KeyWatch() { ui_.EndKeyWatch(); }
  KeyWatch(const KeyWatch&) = delete;
  KeyWatch& operator=(const KeyWatch&) = delete;

 private:
  Ui& ui_;
};

}  // namespace shell
