// The commands of the main window and the one table of what every front end shows for them:
// menu caption and hint, function key, tool-button hint, and what a screen reader says.
#pragma once

#include <array>

namespace shell {

enum class Command {
  NewGame,    // ClearGame, after its confirmation
  ShowLines,  // the closed-line display
  Settings,   // the settings dialog
  Close,      // close the main window, through the close query
  Help,       // the help window
  About,      // the About window
  Score,      // the score report
  Repaint,    // repaint the main window
  BoardMenu,  // the pop-up menu at the mouse pointer
};

struct CommandText {
  Command command;
  const char* caption;     // the menu item's caption; empty when no menu item has it
  const char* hint;        // the menu item's hint; empty for none
  int key;                 // the function key; 0 for none
  const char* buttonHint;  // the tool button's hint; empty when there is no tool button
  const char* accessibleName;
  const char* accessibleDescription;
};

// Every command, in the order of the enumeration.
extern const std::array<CommandText, 9> kCommands;

inline const CommandText& TextOf(Command command) {
  return kCommands[static_cast<int>(command)];
}

// The command of a function key; false when the key has none.
bool CommandOfKey(int key, Command& command);

// The main menu bar: its menus and their items, in order.
struct MenuText {
  const char* caption;
  const char* hint;
  std::array<Command, 4> items;
  int itemCount;
};
extern const std::array<MenuText, 2> kMainMenu;

// The tool buttons, left to right: their commands, x position and width in pixels. Each is
// 22 pixels high at y = 2 on a tool bar 29 pixels high.
struct ToolButtonPlace {
  Command command;
  int x;
  int width;
};
extern const std::array<ToolButtonPlace, 4> kToolButtons;

}  // namespace shell
