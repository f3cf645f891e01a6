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
#include "web/protocol.h"

// The page's side of each call: page/page.js puts its object on Module.page before the module
// starts. The asynchronous ones suspend the module until the page answers.
// clang-format off
EM_ASYNC_JS(void, page_message, (int kind, const char* text), {
  await Module.page.messageBox(kind, UTF8ToString(text));
});
EM_ASYNC_JS(int, page_confirm, (const char* text, const char* caption), {
  return (await Module.page.confirmBox(UTF8ToString(text), UTF8ToString(caption))) ? 1 : 0;
});
EM_ASYNC_JS(int, page_popup, (const char* items, int x, int y), {
  return await Module.page.popup(JSON.parse(UTF8ToString(items)), x, y);
});
EM_ASYNC_JS(void, page_wait, (int ms, int shown), {
  await Module.page.wait(ms, shown);
});
EM_JS(int, page_cursor_x, (), { return Module.page.cursorX(); });
EM_JS(int, page_cursor_y, (), { return Module.page.cursorY(); });
EM_JS(double, page_disk_free, (), { return Module.page.diskFree(); });
EM_JS(int, page_keys_now, (), { return Module.page.keysNow(); });
EM_JS(int, page_read_keys, (), { return Module.page.readKeys(); });
EM_JS(void, page_begin_watch, (), { Module.page.beginWatch(); });
EM_JS(int, page_watch_keys_size, (), {
  return lengthBytesUTF8(JSON.stringify(Module.page.watchKeys())) + 1;
});
EM_JS(void, page_watch_keys, (char* out, int size), {
  stringToUTF8(JSON.stringify(Module.page.watchKeys()), out, size);
});
EM_JS(void, page_end_watch, (const char* steered), {
  Module.page.endWatch(JSON.parse(UTF8ToString(steered)));
});
EM_JS(void, page_picture_changed, (), { Module.page.pictureChanged(); });
EM_JS(void, page_paint, (), { Module.page.paint(); });
EM_JS(void, page_repaint_window, (), { Module.page.repaintWindow(); });
EM_JS(void, page_status, (const char* text, const char* news), {
  Module.page.setStatus(UTF8ToString(text), UTF8ToString(news));
});
EM_JS(void, page_enable, (int command, int enabled), {
  Module.page.setCommandEnabled(command, enabled !== 0);
});
EM_JS(void, page_closed, (), { Module.page.closed(); });
EM_JS(void, page_tell, (const char* text), { Module.page.tell(UTF8ToString(text)); });
EM_JS(void, page_game_open, (int open), { Module.page.gameOpen(open !== 0); });
EM_JS(void, page_show_window, (int which), { Module.page.showWindow(which); });
EM_JS(void, page_show_settings, (const char* entries), {
  Module.page.showSettings(JSON.parse(UTF8ToString(entries)));
});
EM_JS(void, page_hide_settings, (), { Module.page.hideSettings(); });
// clang-format on

namespace web {

namespace {

// The bits of the page's key reading.
constexpr int kEscapeBit = 1;
constexpr int kShiftBit = 2;
constexpr int kControlBit = 4;

// The page's windows besides the main one.
constexpr int kHelpWindow = 0;
constexpr int kAboutWindow = 1;

}  // namespace

void WebUi::ReadKeys() {
  const int keys = page_read_keys();
  keys_.Set((keys & kEscapeBit) != 0, (keys & kShiftBit) != 0, (keys & kControlBit) != 0);
}

void WebUi::AfterModal() {
  if (depth_ > 0) {
    ReadKeys();
  }
}

void WebUi::MessageDlg(shell::MsgKind kind, const std::string& text) {
  page_message(static_cast<int>(kind), text.c_str());
  AfterModal();
}

bool WebUi::ConfirmBox(const std::string& text, const std::string& caption) {
  const bool ok = page_confirm(text.c_str(), caption.c_str()) != 0;
  AfterModal();
  return ok;
}

int WebUi::Popup(const std::vector<shell::MenuItem>& items, shell::Point screen) {
  const int chosen = page_popup(MenuJson(items).c_str(), screen.X, screen.Y);
  AfterModal();
  return chosen >= 0 && chosen < static_cast<int>(items.size()) ? chosen : -1;
}

shell::Point WebUi::CursorPos() {
  return shell::Point{page_cursor_x(), page_cursor_y()};
}

int64_t WebUi::DiskFree() {
  return static_cast<int64_t>(page_disk_free());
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
  shell::SteeringKeys now;
  const int keys = page_keys_now();
  now.Set((keys & kEscapeBit) != 0, (keys & kShiftBit) != 0, (keys & kControlBit) != 0);
  return now.Down(key);
}

void WebUi::BeginKeyWatch() {
  if (depth_++ > 0) {
    return;
  }
  // Presses from before the watch are forgotten: what is down now counts.
  page_read_keys();
  const int now = page_keys_now();
  keys_.Set((now & kEscapeBit) != 0, (now & kShiftBit) != 0, (now & kControlBit) != 0);
  page_begin_watch();
}

void WebUi::EndKeyWatch() {
  if (depth_ == 0 || --depth_ > 0) {
    return;
  }
  // The key events given during the watch wait in the page's queue: the shell's rule tells
  // which of them steered the display, and the page drops those.
  std::string events(static_cast<size_t>(page_watch_keys_size()), '\0');
  page_watch_keys(events.data(), static_cast<int>(events.size()));
  std::vector<bool> steered;
  if (const auto read = ReadKeyEvents(events.c_str())) {
    shell::SteeringEvents rule;
    std::vector<size_t> taken;
    for (const shell::KeyEvent& e : *read) {
      taken.push_back(rule.Add(e));
    }
    // Only once all are taken: a press of Escape later in a hold of Shift makes its events
    // steer.
    for (const size_t i : taken) {
      steered.push_back(rule.Steered(i));
    }
  }
  page_end_watch(SteeredJson(steered).c_str());
}

void WebUi::Wait(std::optional<int64_t> deadlineMs) {
  // The page returns at once when the keys would read otherwise than as last read (a tap
  // since then, a key down or up), and else at the next key event or at the deadline, on a
  // timer only when there is one.
  int ms = -1;
  if (deadlineMs) {
    ms = static_cast<int>(std::clamp<int64_t>(*deadlineMs - Milliseconds(), 0, INT32_MAX));
  }
  const int shown = (keys_.Down(shell::KeyEscape) ? kEscapeBit : 0) |
                    (keys_.Down(shell::KeyShift) ? kShiftBit : 0) |
                    (keys_.Down(shell::KeyControl) ? kControlBit : 0);
  page_wait(ms, shown);
  ReadKeys();
}

void WebUi::PictureChanged() {
  page_picture_changed();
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
  page_status(text.c_str(), news.c_str());
  TellGameOpen();
}

void WebUi::Tell(const std::string& text) {
  page_tell(text.c_str());
}

void WebUi::SetCommandEnabled(shell::Command command, bool enabled) {
  page_enable(static_cast<int>(command), enabled ? 1 : 0);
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
  page_game_open(open ? 1 : 0);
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
  page_show_settings(SettingEntriesJson(shell::ShownEntries(settings)).c_str());
}

void WebUi::HideSettings() {
  page_hide_settings();
}

}  // namespace web
