// Scripted stand-in of the front end: records every box, menu and window request and answers
// as the test tells it. Its clock runs on virtual milliseconds that every Wait advances,
// and keys are down during scripted intervals of that clock. Beside it runs the machine's time
// of day, which a test may step as the user or a time server would; the program never reads it.
#pragma once

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "shell/settings.h"
#include "shell/ui.h"

namespace testing_support {

class ScriptedUi : public shell::Ui {
 public:
  struct Message {
    shell::MsgKind kind;
    std::string text;
  };
  struct Confirm {
    std::string text;
    std::string caption;
  };
  struct PopupShown {
    std::vector<shell::MenuItem> items;
    shell::Point at;
    std::vector<bool> enabled;
  };
  struct KeyHold {
    int key;
    int64_t downMs;  // down from this moment
    int64_t upMs;    // up again from this moment
  };

  void MessageDlg(shell::MsgKind kind, const std::string& text) override;
  bool ConfirmBox(const std::string& text, const std::string& caption) override;
  int Popup(const std::vector<shell::MenuItem>& items, shell::Point screen) override;
  shell::Point CursorPos() override { return cursor; }
  int64_t DiskFree() override { return diskFree; }
  bool StorageRefused() override { return storageRefused; }
  int64_t Milliseconds() override { return nowMs; }
  bool KeyDown(int key) override;
  void BeginKeyWatch() override { ++keyWatchDepth; }
  void EndKeyWatch() override { --keyWatchDepth; }
  void Wait(std::optional<int64_t> deadlineMs) override;
  void PictureChanged() override {
    ++pictureChanges;
    if (onPictureChanged) {
      onPictureChanged();
    }
  }
  void RepaintPicture() override;
  void RepaintWindow() override { ++windowRepaints; }
  void SetStatusText(const std::string& text) override {
    statusTexts.push_back(text);
    if (onStatus) {
      onStatus();
    }
  }
  void SetCommandEnabled(shell::Command command, bool enabled) override;
  void CloseMainWindow() override;
  void ShowHelp() override { ++helpShown; }
  void ShowAbout() override { ++aboutShown; }
  void ShowSettings(const game::Settings& settings) override;
  void HideSettings() override { settingsVisible = false; }
  void Tell(const std::string& text) override { told.push_back(text); }
  void FocusCell(const game::Cell& cell) override { focused.push_back(cell); }

  // Sets the time of day; the clock of Milliseconds stays where it is.
  void SetTimeOfDay(int hour, int minute, int second, int millisecond = 0);
  // The time of day as hour, minute and second, as a clock on the wall shows it.
  struct WallTime {
    int hour, minute, second;
    friend bool operator==(const WallTime&, const WallTime&) = default;
  };
  WallTime TimeOfDay() const;
  void HoldKey(int key, int64_t fromMs, int64_t toMs) { keys.push_back({key, fromMs, toMs}); }
  // The status text as last set; empty before.
  std::string Status() const { return statusTexts.empty() ? std::string() : statusTexts.back(); }

  std::vector<Message> messages;
  std::vector<Confirm> confirms;
  std::vector<PopupShown> popups;
  // Answers of the confirmation boxes in turn; when empty, defaultConfirm answers.
  std::deque<bool> confirmAnswers;
  bool defaultConfirm = true;
  // Item chosen in each pop-up menu in turn (-1 dismisses); when empty, the menu is dismissed.
  // A disabled item cannot be chosen: choosing it dismisses the menu.
  std::deque<int> popupChoices;
  // Runs inside every message box, while it is open.
  std::function<void(const Message&)> onMessage;
  // Runs inside every confirmation box, while it is open.
  std::function<void()> onConfirm;
  // Runs at every immediate repaint of the picture.
  std::function<void()> onRepaint;
  // Runs at every change of the picture.
  std::function<void()> onPictureChanged;
  // Runs at every change of the status text, after it is recorded.
  std::function<void()> onStatus;
  // Runs when the main window is asked to close; by default the request is recorded only.
  std::function<void()> onClose;
  shell::Point cursor{0, 0};
  int64_t diskFree = int64_t{1} << 30;
  bool storageRefused = false;
  // The reading of Milliseconds.
  int64_t nowMs = 12LL * 3600 * 1000;
  int64_t idleStepMs = 10;
  // The time of day in milliseconds since a midnight; it goes on with nowMs, and each step
  // moves it by stepMs at the first Wait at or after the reading atMs.
  int64_t timeOfDayMs = 12LL * 3600 * 1000;
  struct ClockStep {
    int64_t atMs;
    int64_t stepMs;
  };
  std::vector<ClockStep> clockSteps;
  std::vector<KeyHold> keys;
  // When set, tells whether a key is down at a moment of the clock, instead of the holds.
  std::function<bool(int key, int64_t ms)> keyScript;
  int64_t idlePasses = 0;
  // The deadline of every Wait in turn, a run of the same one kept once.
  std::vector<std::optional<int64_t>> deadlines;
  int keyWatchDepth = 0;
  int pictureChanges = 0;
  int pictureRepaints = 0;
  int windowRepaints = 0;
  int closeRequests = 0;
  int helpShown = 0;
  int aboutShown = 0;
  // The settings dialog as the user sees it: shown or not, and what its controls hold.
  bool settingsVisible = false;
  shell::SettingEntries settingsEntries;
  std::vector<game::Settings> settingsShown;
  std::vector<std::string> statusTexts;
  std::vector<std::string> told;    // what a screen reader was told, in its order
  std::vector<game::Cell> focused;  // the board's cells the focus was moved to
  std::vector<std::pair<shell::Command, bool>> commandStates;
};

}  // namespace testing_support
