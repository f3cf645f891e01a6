/*
 * Linear scans over the constant command table find the command of a key and the items of a menu;
 * no state is kept between calls.
 */
#include "shell/commands.h"

namespace shell {

bool CommandOfKey(int key, Command& command) {
  for (const CommandText& c : kCommands) {
    // Without the zero test, key 0 would select About, whose row has no function key.
    if (c.key != 0 && c.key == key) {
      command = c.command;
      return true;
    }
  }
  return false;
}

std::vector<Command> MenuItems(Menu menu) {
  std::vector<Command> items;
  for (const CommandText& c : kCommands) {
    if (c.menu == menu && menu != Menu::None) {
      items.push_back(c.command);
    }
  }
  return items;
}

const char* KeyName(int key) {
  static constexpr std::array<const char*, 12> kNames = {"F1", "F2", "F3", "F4",  "F5",  "F6",
                                                         "F7", "F8", "F9", "F10", "F11", "F12"};
  const int i = key - KeyF1;
  return i >= 0 && i < static_cast<int>(kNames.size()) ? kNames[static_cast<size_t>(i)] : "";
}

}  // namespace shell
