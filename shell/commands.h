// The commands of the main window and the one table of what every front end shows for them:
// menu caption, hint and place, function key, tool-button hint, what a screen reader says, and
// the item of the browser page's menu of keys. Everything a front end keeps per command takes
// its size from this table.
#pragma once

#include <array>
#include <cstddef>
#include <vector>

#include "shell/keys.h"
#include "shell/language.h"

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

// The menus of the main menu bar.
enum class Menu { None, Game, Help };

struct CommandText {
  Command command;
  const char* caption;     // the menu item's caption; empty when no menu item has it
  const char* hint;        // the menu item's hint; empty for none
  Menu menu;               // the menu of the menu bar that holds its item, in table order
  int key;                 // the function key; 0 for none
  const char* buttonHint;  // the tool button's hint; empty when there is no tool button
  const char* accessibleName;
  const char* accessibleDescription;
  // The item of the page's menu of keys, after the key's name; empty for none. The item with
  // Shift held is there only where its text is not empty.
  const char* keyItem;
  const char* shiftKeyItem;
};

// Every command, in the order of the enumeration.
inline constexpr std::array kCommands = {
    CommandText{Command::NewGame, N_("Начать заново"), "", Menu::Game, KeyF12,
                N_("Начать новую игру      F12"), N_("Начать новую игру"),
                N_("Стирает игру и начинает новую, клавиша F12"), N_("Начать заново"), ""},
    CommandText{Command::ShowLines, N_("Показать диагонали"),
                N_("Показывает замкнутые диагонали всех игроков      F8"), Menu::Game, KeyF8,
                N_("Показать диагонали      F8"), N_("Показать диагонали"),
                N_("Показывает по очереди замкнутые диагонали всех игроков, клавиша F8"),
                N_("Показать диагонали"), ""},
    CommandText{Command::Settings, N_("Изменить настройки"),
                N_("Изменение настроек программы      F7"), Menu::Game, KeyF7, "",
                N_("Изменить настройки"), N_("Изменение настроек программы, клавиша F7"),
                N_("Изменить настройки"), ""},
    CommandText{Command::Close, N_("Выход"), N_("Выход из программы"), Menu::Game, KeyF10,
                N_("Закрыть программу      F10"), N_("Закрыть программу"),
                N_("Выход из программы, клавиша F10"), N_("Выход"), N_("Выход без подтверждения")},
    CommandText{Command::Help, N_("Помощь"), N_("Помощь по программе"), Menu::Help, KeyF1,
                N_("Справка в программе      F1"), N_("Справка в программе"),
                N_("Показывает окно справки, клавиша F1"), N_("Помощь"), ""},
    CommandText{Command::About, N_("О программе"), N_("О разработчике"), Menu::Help, 0, "",
                N_("О программе"), N_("О разработчике"), "", ""},
    CommandText{Command::Score, N_("Подсчёт очков"), "", Menu::None, KeyF9, "", N_("Подсчёт очков"),
                N_("Кто выигрывает и очки обеих сторон, клавиша F9"), N_("Подсчёт очков"), ""},
    CommandText{Command::Repaint, "", "", Menu::None, KeyF5, "", "", "", N_("Перерисовать окно"),
                ""},
    CommandText{Command::BoardMenu, "", "", Menu::None, KeyF11, "", "", "",
                N_("Меню у указателя мыши"), ""},
};

inline constexpr size_t CommandCount = kCommands.size();

constexpr bool InEnumerationOrder(const decltype(kCommands)& table) {
  for (size_t i = 0; i < table.size(); ++i) {
    if (static_cast<size_t>(table[i].command) != i) {
      return false;
    }
  }
  return true;
}
static_assert(InEnumerationOrder(kCommands), "the command table is in enumeration order");

constexpr const CommandText& TextOf(Command command) {
  return kCommands[static_cast<size_t>(command)];
}

// The command of a function key; false when the key has none.
bool CommandOfKey(int key, Command& command);

// The menus of the menu bar, left to right, and the items of each, in table order.
struct MenuText {
  Menu menu;
  const char* caption;
  const char* hint;
};
inline constexpr std::array<MenuText, 2> kMainMenu = {{
    {Menu::Game, N_("Игра"), N_("Начать новую игру")},
    {Menu::Help, N_("Справка"), ""},
}};
std::vector<Command> MenuItems(Menu menu);

// The name of a function key, "F1" to "F12".
const char* KeyName(int key);

}  // namespace shell
