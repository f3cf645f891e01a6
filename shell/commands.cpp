#include "shell/commands.h"

#include "shell/keys.h"

namespace shell {

const std::array<CommandText, 9> kCommands = {{
    {Command::NewGame, "Начать заново", "", KeyF12, "Начать новую игру      F12",
     "Начать новую игру", "Стирает игру и начинает новую, клавиша F12"},
    {Command::ShowLines, "Показать диагонали",
     "Показывает замкнутые диагонали всех игроков      F8", KeyF8, "Показать диагонали      F8",
     "Показать диагонали", "Показывает по очереди замкнутые диагонали всех игроков, клавиша F8"},
    {Command::Settings, "Изменить настройки", "Изменение настроек программы      F7", KeyF7, "",
     "Изменить настройки", "Изменение настроек программы, клавиша F7"},
    {Command::Close, "Выход", "Выход из программы", KeyF10, "Закрыть программу      F10",
     "Закрыть программу", "Выход из программы, клавиша F10"},
    {Command::Help, "Помощь", "Помощь по программе", KeyF1, "Справка в программе      F1",
     "Справка в программе", "Показывает окно справки, клавиша F1"},
    {Command::About, "О программе", "О разработчике", 0, "", "О программе", "О разработчике"},
    {Command::Score, "Подсчёт очков", "", KeyF9, "", "Подсчёт очков",
     "Кто выигрывает и очки обеих сторон, клавиша F9"},
    {Command::Repaint, "", "", KeyF5, "", "", ""},
    {Command::BoardMenu, "", "", KeyF11, "", "", ""},
}};

const std::array<MenuText, 2> kMainMenu = {{
    {"Игра",
     "Начать новую игру",
     {Command::NewGame, Command::ShowLines, Command::Settings, Command::Close},
     4},
    {"Справка", "", {Command::Help, Command::About, Command::Help, Command::Help}, 2},
}};

const std::array<ToolButtonPlace, 4> kToolButtons = {{
    {Command::NewGame, 0, 23},
    {Command::ShowLines, 23, 28},
    {Command::Close, 51, 23},
    {Command::Help, 74, 23},
}};

bool CommandOfKey(int key, Command& command) {
  for (const CommandText& c : kCommands) {
    if (c.key != 0 && c.key == key) {
      command = c.command;
      return true;
    }
  }
  return false;
}

}  // namespace shell
