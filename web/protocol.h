// The messages between the module and the page that carry more than one number, each a JSON
// text: what the module sends (a menu's items, the settings dialog's entries, a drawn cell) and
// what the page sends back (the entries accepted).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/game_state.h"
#include "shell/settings.h"
#include "shell/steering_keys.h"
#include "shell/ui.h"

namespace web {

// [{"caption": TEXT, "enabled": BOOL}, ...], in the menu's order.
std::string MenuJson(const std::vector<shell::MenuItem>& items);

// [{"text": TEXT, "ticked": BOOL}, ...], one per row of the table of settings: a number's text
// (empty for a box), and whether a box is ticked.
std::string SettingEntriesJson(const shell::SettingEntries& entries);

// The entries as SettingEntriesJson writes them, keys in any order, one per row of the table;
// nothing when the text is not that.
std::optional<shell::SettingEntries> ReadSettingEntries(std::string_view json);

// The key events given during a key watch, in their order: [{"key": CODE, "press": BOOL},
// ...], keys in any order; nothing when the text is not that.
std::optional<std::vector<shell::KeyEvent>> ReadKeyEvents(std::string_view json);

// Per key event of the watch, whether it steered the display: [BOOL, ...].
std::string SteeredJson(const std::vector<bool>& steered);

// A drawn cell for a screen reader: {"box": [LEFT, TOP, WIDTH, HEIGHT], "centre": [X, Y],
// "words": what the cell holds, "menu": its colour menu's name}, in the picture's pixels.
std::string CellJson(const game::GameState& state, const game::Cell& cell);

}  // namespace web
