#include "web/web_ui.h"

#include <emscripten.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "game/game_state.h"
#include "shell/board_text.h"
#include "shell/keys.h"
#include "shell/settings.h"
#include "web/bridge.h"

namespace web {

namespace {

// The page's windows besides the main one.
constexpr int kHelpWindow = 0;
constexpr int kAboutWindow = 1;

// Whether a reading of the page's keys has the key's bit.
bool Has(int bits, int key) {
  for (const SteeringBit& b : kSteeringBits) {
    if (b.key == key) {
      return (bits & b.bit) != 0;
    }
  }
  return false;
}

}  // namespace

void WebUi::ReadKeys() {
  const int keys = page_read_keys();
  keys_.Set(Has(keys, shell::KeyEscape), Has(keys, shell::KeyShift), Has(keys, shell::KeyControl));
}

void WebUi::AfterModal() {
  if (depth_ > 0) {
    ReadKeys();
  }
}

void WebUi::MessageDlg(shell::MsgKind kind, const std::string& text) {
  page_message_box(static_cast<int>(kind), text.c_str());
  AfterModal();
}

bool WebUi::ConfirmBox(const std::string& text, const std::string& caption) {
  const bool ok = page_confirm_box(text.c_str(), caption.c_str());
  AfterModal();
  return ok;
}

int WebUi::Popup(const std::vector<shell::MenuItem>& items, shell::Point screen) {
  for (const shell::MenuItem& item : items) {
    page_menu_item(item.caption.c_str(), item.enabled);
  }
  const int chosen = page_popup(screen.X, screen.Y);
  AfterModal();
  return chosen >= 0 && chosen < static_cast<int>(items.size()) ? chosen : -1;
}

shell::Point WebUi::CursorPos() {
  return shell::Point{page_cursor_x(), page_cursor_y()};
}

int64_t WebUi::DiskFree() {
  return static_cast<int64_t>(page_disk_free());
}

bool WebUi::StorageRefused() {
  return page_storage_refused();
}

int64_t WebUi::Milliseconds() {
  // performance.now(): it only goes forward, whatever the time of day does.
  return static_cast<int64_t>(emscripten_get_now());
}

bool WebUi::KeyDown(int key) {
  if (depth_ > 0) {
    return keys_.Down(key);
  }
  // Outside a watch: the keys as they are down now.
  return Has(page_keys_now(), key);
}

void WebUi::BeginKeyWatch() {
  if (depth_++ > 0) {
    return;
  }
  // Presses from before the watch are forgotten: what is down now counts.
  page_read_keys();
  const int now = page_keys_now();
  keys_.Set(Has(now, shell::KeyEscape), Has(now, shell::KeyShift), Has(now, shell::KeyControl));
  page_begin_watch();
}

void WebUi::EndKeyWatch() {
  if (depth_ == 0 || --depth_ > 0) {
    return;
  }
  // The key events given during the watch wait in the page's queue: the shell's rule tells
  // which of them steered the display, and the page drops those.
  shell::SteeringEvents rule;
  const int count = page_watch_key_count();
  std::vector<size_t> taken;
  taken.reserve(static_cast<size_t>(std::max(count, 0)));
  for (int i = 0; i < count; ++i) {
    taken.push_back(rule.Add(shell::KeyEvent{page_watch_key_code(i), page_watch_key_press(i)}));
  }
  // Only once all are taken: a press of Escape later in a hold of Shift makes its events steer.
  for (size_t i = 0; i < taken.size(); ++i) {
    if (rule.Steered(taken[i])) {
      page_steered(static_cast<int>(i));
    }
  }
  page_end_watch();
}

void WebUi::Wait(std::optional<int64_t> deadlineMs) {
  // The page returns at once when the keys would read otherwise than as last read (a tap
  // since then, a key down or up), and else at the next key event or at the deadline, on a
  // timer only when there is one.
  int ms = -1;
  if (deadlineMs) {
    ms = static_cast<int>(std::clamp<int64_t>(*deadlineMs - Milliseconds(), 0, INT32_MAX));
  }
  int shown = 0;
  for (const SteeringBit& b : kSteeringBits) {
    shown |= keys_.Down(b.key) ? b.bit : 0;
  }
  page_wait(ms, shown);
  ReadKeys();
}

void WebUi::PictureChanged() {
  if (program_ != nullptr) {
    for (const shell::layout::Rect& r : program_->TakeChangedRects()) {
      page_picture_changed(r.x, r.y, r.width, r.height);
    }
  }
}

void WebUi::RepaintPicture() {
  page_paint();
}

void WebUi::RepaintWindow() {
  page_repaint_window();
}

void WebUi::SetStatusText(const std::string& text) {
  const std::string news =
      program_ != nullptr ? shell::MarkNews(program_->Game(), shown_, program_->ComputerAnswering())
                          : "";
  page_set_status(text.c_str(), news.c_str());
  TellGameOpen();
}

void WebUi::Tell(const std::string& text) {
  page_tell(text.c_str());
}

void WebUi::FocusCell(const game::Cell& cell) {
  page_focus_cell(shell::GridIndex(cell));
}

void WebUi::SetCommandEnabled(shell::Command command, bool enabled) {
  page_set_command_enabled(static_cast<int>(command), enabled);
}

void WebUi::RequestClose() {
  if (closed_ || program_ == nullptr) {
    return;
  }
  if (program_->CloseQuery()) {
    EndGame();
  }
}

void WebUi::EndGame() {
  if (!closed_) {
    closed_ = true;
    page_closed();
    TellGameOpen();
  }
}

void WebUi::TellGameOpen() {
  const bool open =
      !closed_ && program_ != nullptr && program_->Game().MoveCount < game::FullBoardMoves;
  page_game_open(open);
}

void WebUi::TellStatusNews() {
  if (program_ == nullptr || closed_) {
    return;
  }
  const std::string news = shell::StatusNews(program_->Game(), told_);
  if (!news.empty()) {
    page_status_news(news.c_str());
  }
}

void WebUi::CloseMainWindow() {
  RequestClose();
}

void WebUi::ShowHelp() {
  page_show_window(kHelpWindow);
}

void WebUi::ShowAbout() {
  page_show_window(kAboutWindow);
}

void WebUi::ShowSettings(const game::Settings& settings) {
  const shell::SettingEntries entries = shell::ShownEntries(settings);
  for (size_t row = 0; row < entries.size(); ++row) {
    page_setting_entry(static_cast<int>(row), entries[row].text.c_str(), entries[row].ticked);
  }
  page_show_settings();
}

void WebUi::HideSettings() {
  page_hide_settings();
}

}  // namespace web
