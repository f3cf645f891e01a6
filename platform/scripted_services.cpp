/*
 * Puts itself in place of the current services when constructed and hands the previous ones back
 * when destroyed, so nested instances must end in reverse order. A box or menu is recorded before
 * its answer is taken from the front of a queue. Time and the key holds both follow nowMs, which
 * Idle and SetClock move.
 */
#include "platform/scripted_services.h"

#include "platform/popup_menu.h"

namespace platform {

namespace {
constexpr int64_t kDayMs = 24LL * 3600 * 1000;
}

ScriptedServices::ScriptedServices() : previous_(SetServices(this)) {}
ScriptedServices::~ScriptedServices() {
  SetServices(previous_);
}

void ScriptedServices::MessageDlg(MsgKind kind, const std::string& text) {
  messages.push_back({kind, text});
  if (onMessage) {
    onMessage(messages.back());
  }
}

bool ScriptedServices::ConfirmBox(const std::string& text, const std::string& caption) {
  confirms.push_back({text, caption});
  if (confirmAnswers.empty()) {
    return defaultConfirm;
  }
  const bool answer = confirmAnswers.front();
  confirmAnswers.pop_front();
  return answer;
}

void ScriptedServices::Popup(PopupMenu& menu, Point screen) {
  PopupShown shown{&menu, screen, {}};
  for (int i = 0; i < menu.Count(); ++i) {
    shown.enabled.push_back(menu.Enabled(i));
  }
  popups.push_back(shown);
  if (popupChoices.empty()) {
    return;
  }
  const int choice = popupChoices.front();
  // Taken off before the click, so that a menu opened by the handler gets the next choice.
  popupChoices.pop_front();
  if (choice >= 0 && choice < menu.Count()) {
    menu.Click(choice);
  }
}

TimeOfDay ScriptedServices::Time() {
  // The second remainder brings a negative clock into the day: -1 becomes 86,399,999, which is
  // 23:59:59.
  const int64_t ms = ((nowMs % kDayMs) + kDayMs) % kDayMs;
  const int64_t s = ms / 1000;
  return TimeOfDay{static_cast<int32_t>(s / 3600), static_cast<int32_t>((s / 60) % 60),
                   static_cast<int32_t>(s % 60)};
}

bool ScriptedServices::KeyDown(int vk) {
  if (keyScript) {
    return keyScript(vk, nowMs);
  }
  for (const KeyHold& k : keys) {
    if (k.vk == vk && nowMs >= k.downMs && nowMs < k.upMs) {
      return true;
    }
  }
  return false;
}

void ScriptedServices::Idle() {
  ++idlePasses;
  nowMs += idleStepMs;
}

void ScriptedServices::SetClock(int hour, int minute, int second, int millisecond) {
  nowMs = ((hour * 60LL + minute) * 60 + second) * 1000 + millisecond;
}

}  // namespace platform
