/*
 * Requests are recorded before a test's hook runs, so the hook finds its own request already in
 * the record. Boxes and menus that need an answer then take it from a queue, or from a default
 * once the queue is empty. Wait moves both clocks by idleStepMs, and KeyDown compares the first of
 * them with the scripted holds, so the outcome does not hang on real time.
 */
#include "tests/scripted_ui.h"

#include <utility>

namespace testing_support {

namespace {
constexpr int64_t kDayMs = 24LL * 3600 * 1000;
}

void ScriptedUi::MessageDlg(shell::MsgKind kind, const std::string& text) {
  messages.push_back({kind, text});
  if (onMessage) {
    onMessage(messages.back());
  }
}

bool ScriptedUi::ConfirmBox(const std::string& text, const std::string& caption) {
  confirms.push_back({text, caption});
  if (onConfirm) {
    onConfirm();
  }
  // The hook has already run, so it can still queue the answer to the very box it was called for.
  if (confirmAnswers.empty()) {
    return defaultConfirm;
  }
  const bool answer = confirmAnswers.front();
  confirmAnswers.pop_front();
  return answer;
}

int ScriptedUi::Popup(const std::vector<shell::MenuItem>& items, shell::Point screen) {
  PopupShown shown{items, screen, {}};
  for (const shell::MenuItem& item : items) {
    shown.enabled.push_back(item.enabled);
  }
  popups.push_back(shown);
  if (popupChoices.empty()) {
    return -1;
  }
  const int choice = popupChoices.front();
  popupChoices.pop_front();
  // The choice is used up even when it is refused here, and its range is tested before it indexes
  // items.
  if (choice < 0 || choice >= static_cast<int>(items.size()) || !items[choice].enabled) {
    return -1;
  }
  return choice;
}

ScriptedUi::WallTime ScriptedUi::TimeOfDay() const {
  // The remainder of a negative number is negative in C++, so a day is added and the remainder
  // taken again: -1000 gives 86399000, which is 23:59:59.
  const int64_t ms = ((timeOfDayMs % kDayMs) + kDayMs) % kDayMs;
  const int64_t s = ms / 1000;
  return WallTime{static_cast<int>(s / 3600), static_cast<int>((s / 60) % 60),
                  static_cast<int>(s % 60)};
}

bool ScriptedUi::KeyDown(int key) {
  if (keyScript) {
    return keyScript(key, nowMs);
  }
  for (const KeyHold& k : keys) {
    if (k.key == key && nowMs >= k.downMs && nowMs < k.upMs) {
      return true;
    }
  }
  return false;
}

void ScriptedUi::Wait(std::optional<int64_t> deadlineMs) {
  ++idlePasses;
  if (deadlines.empty() || deadlines.back() != deadlineMs) {
    deadlines.push_back(deadlineMs);
  }
  nowMs += idleStepMs;
  timeOfDayMs += idleStepMs;
  for (ClockStep& step : clockSteps) {
    if (step.stepMs != 0 && nowMs >= step.atMs) {
      // Taking the step leaves 0 in its place, so later passes skip it and the time of day jumps
      // once.
      timeOfDayMs += std::exchange(step.stepMs, 0);
    }
  }
}

void ScriptedUi::RepaintPicture() {
  ++pictureRepaints;
  if (onRepaint) {
    onRepaint();
  }
}

void ScriptedUi::SetCommandEnabled(shell::Command command, bool enabled) {
  commandStates.emplace_back(command, enabled);
}

void ScriptedUi::CloseMainWindow() {
  ++closeRequests;
  if (onClose) {
    onClose();
  }
}

void ScriptedUi::ShowSettings(const game::Settings& settings) {
  settingsVisible = true;
  settingsShown.push_back(settings);
  const shell::SettingEntries shown = shell::ShownEntries(settings);
  for (size_t i = 0; i < shell::SettingCount; ++i) {
    if (shell::kSettings[i].kind == shell::SettingKind::Number) {
      settingsEntries[i].text = shown[i].text;
    } else if (shown[i].ticked) {
      settingsEntries[i].ticked = true;
    }
  }
}

void ScriptedUi::SetTimeOfDay(int hour, int minute, int second, int millisecond) {
  timeOfDayMs = ((hour * 60LL + minute) * 60 + second) * 1000 + millisecond;
}

}  // namespace testing_support
