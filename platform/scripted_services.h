// Scripted stand-in of the services: records every box and menu shown and answers as the
// test tells it. Its clock runs on virtual milliseconds that every Idle pass advances, and
// keys are down during scripted intervals of that clock.
#pragma once

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "platform/services.h"

namespace platform {

class ScriptedServices : public Services {
 public:
  struct Message {
    MsgKind kind;
    std::string text;
  };
  struct Confirm {
    std::string text;
    std::string caption;
  };
  struct PopupShown {
    PopupMenu* menu;
    Point at;
    std::vector<bool> enabled;
  };
  struct KeyHold {
    int vk;
    int64_t downMs;  // down from this moment
    int64_t upMs;    // up again from this moment
  };

  ScriptedServices();
  ~ScriptedServices() override;

  void MessageDlg(MsgKind kind, const std::string& text) override;
  bool ConfirmBox(const std::string& text, const std::string& caption) override;
  void Popup(PopupMenu& menu, Point screen) override;
  Point CursorPos() override { return cursor; }
  int64_t DiskFree() override { return diskFree; }
  TimeOfDay Time() override;
  bool KeyDown(int vk) override;
  void BeginKeyWatch() override { ++keyWatchDepth; }
  void EndKeyWatch() override { --keyWatchDepth; }
  void Idle() override;

  // Sets the virtual clock to a time of day.
  void SetClock(int hour, int minute, int second, int millisecond = 0);
  void HoldKey(int vk, int64_t fromMs, int64_t toMs) { keys.push_back({vk, fromMs, toMs}); }

  std::vector<Message> messages;
  std::vector<Confirm> confirms;
  std::vector<PopupShown> popups;
  // Answers of the confirmation boxes in turn; when empty, defaultConfirm answers.
  std::deque<bool> confirmAnswers;
  bool defaultConfirm = true;
  // Item chosen in each pop-up menu in turn (-1 dismisses); when empty, the menu is dismissed.
  std::deque<int> popupChoices;
  // Runs inside every message box, while it is open.
  std::function<void(const Message&)> onMessage;
  Point cursor{0, 0};
  int64_t diskFree = int64_t{1} << 30;
  int64_t nowMs = 12LL * 3600 * 1000;
  int64_t idleStepMs = 10;
  std::vector<KeyHold> keys;
  // When set, tells whether a key is down at a moment of the clock, instead of the holds.
  std::function<bool(int vk, int64_t ms)> keyScript;
  int64_t idlePasses = 0;
  int keyWatchDepth = 0;

 private:
  Services* previous_;
};

}  // namespace platform
