// Every other text that the program shows, in one place for every front end, in Russian: each
// is shown through Tr (shell/language.h), which gives it in the language chosen. A "\r" is the
// line break of a message box.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <vector>

#include "shell/keys.h"
#include "shell/language.h"

namespace shell::texts {

// The application's title (the task-bar text) and the main window's caption.
inline constexpr const char* ApplicationTitle = N_("Четырёхмерные крестики-нолики");
// The game's short name where a launcher has little room (an installed page's icon).
inline constexpr const char* ShortTitle = N_("Крестики 4D");
inline constexpr const char* MainWindowCaption =
    N_("Крестики-нолики в четырёхмерном пространстве. Тарвелин");

// The pop-up menu of F11 names the new game its own way.
inline constexpr const char* BoardMenuNewGame = N_("Начать игру заново");
// The colour menu's items: red, green, blue.
inline constexpr std::array<const char*, 3> ColourCaptions = {N_("Красный"), N_("Зелёный"),
                                                              N_("Синий")};

// What a screen reader says of the board picture and the status bar.
inline constexpr const char* BoardName = N_("Игровое поле");
inline constexpr const char* BoardDescription =
    N_("Три наклонные сетки 3 на 3; щелчок по клетке открывает меню цвета нолика");
inline constexpr const char* StatusName = N_("Строка состояния");
inline constexpr const char* StatusDescription =
    N_("Чей ход, сколько сделано ходов и очки крестиков и ноликов");

// What a screen reader says of a drawn cell, in words a speech synthesizer reads as they stand
// (commas and full stops only), short and the same everywhere: the grid, the row and the column
// first, then the colours that hold a mark, with the mark, e.g. «левая 1 2. Красный нолик, синий
// крестик.», or «левая 1 2. Пусто.» while no colour holds one. A board cell's name has its colour
// after it, «левая 1 2 красный».
inline constexpr std::array<const char*, 3> GridShortNames = {N_("левая"), N_("средняя"),
                                                              N_("правая")};
inline constexpr std::array<const char*, 3> ColourNames = {N_("красный"), N_("зелёный"),
                                                           N_("синий")};
inline constexpr const char* NoughtWord = N_("нолик");
inline constexpr const char* CrossWord = N_("крестик");
inline constexpr const char* EmptyCellWords = N_("Пусто.");
// A mark just placed, «Крестик, правая 3 1 синий», and the computer's.
inline constexpr const char* NoughtPlaced = N_("Нолик, ");
inline constexpr const char* CrossPlaced = N_("Крестик, ");
inline constexpr const char* ComputerAnswered = N_("Ответ: ");
// The colour menu opened for a cell: «Цвет нолика, средняя 2 2».
inline constexpr const char* ColourMenuName = N_("Цвет нолика, ");
// A line of the closed-line display as it is shown, «Диагональ крестиков. левая 1 1 красный.
// средняя 2 2 зелёный. …», and the display's end.
inline constexpr const char* CrossLine = N_("Диагональ крестиков. ");
inline constexpr const char* NoughtLine = N_("Диагональ ноликов. ");
inline constexpr const char* DisplayEnded = N_("Показ диагоналей закончен.");
// The board as a table of three rows and nine columns, three per grid: a row, «ряд 1», and a
// column, «левая сетка, столбец 1».
inline constexpr const char* RowWord = N_("ряд ");
inline constexpr std::array<const char*, 3> GridNames = {N_("левая сетка"), N_("средняя сетка"),
                                                         N_("правая сетка")};
inline constexpr const char* ColumnOfGrid = N_(", столбец ");

// The commands on the focused cell, answered to a screen reader in short words, the cells named
// as above.
// What changed in the status since the news told last: whose move, the scores, or a new game
// (told as the state, as S tells it).
inline constexpr const char* ScoresNews = N_("Крестики %1, нолики %2.");
// A colour asked for that the cell holds already: «Красный занят.»
inline constexpr const char* ColourTaken = N_(" занят.");
// The lines through a drawn cell: how many in all and through each colour, then how many each
// side has closed and how many it threatens (two marks, the third cell free).
inline constexpr const char* LinesSummary =
    N_("Линий %1: красный %2, зелёный %3, синий %4. Закрыто крестиками %5, ноликами %6. Угроз "
       "крестиков %7, ноликов %8.");
// One line of them, «3 из 66. Зелёный; левая 1 1 красный, правая 3 3 синий. Угроза ноликов,
// 4 очка.», and after the last one.
inline constexpr const char* OneOf = N_(" из ");
// What a line holds.
inline constexpr const char* LineFree = N_("Свободна");
inline constexpr const char* LineOneCross = N_("Один крестик");
inline constexpr const char* LineOneNought = N_("Один нолик");
inline constexpr const char* LineCrossThreat = N_("Угроза крестиков");
inline constexpr const char* LineNoughtThreat = N_("Угроза ноликов");
inline constexpr const char* LineCrossClosed = N_("Закрыта крестиками");
inline constexpr const char* LineNoughtClosed = N_("Закрыта ноликами");
inline constexpr const char* LineBlocked = N_("Перекрыта");
// Points: 1 «очко», 2 to 4 «очка».
inline constexpr const char* OnePoint = N_(" очко");
inline constexpr const char* FewPoints = N_(" очка");
// The threats of the whole board, one at a time, the most valuable first: first how many, «Угроз
// 5. левая 1 2 красный: крестики, 4 очка.», then «2 из 5. …».
inline constexpr const char* ThreatCount = N_("Угроз %1. ");
inline constexpr const char* NoThreats = N_("Угроз нет.");
inline constexpr const char* NoMoreThreats = N_("Угрозы кончились. Дальше снова сначала.");
inline constexpr const char* ThreatOfCrosses = N_(": крестики, ");
inline constexpr const char* ThreatOfNoughts = N_(": нолики, ");
// The last mark of the side that does not move now: «Последний ход крестиков: правая 3 1 синий.»
inline constexpr const char* LastCrossMove = N_("Последний ход крестиков: ");
inline constexpr const char* LastNoughtMove = N_("Последний ход ноликов: ");
inline constexpr const char* NoCrossMove = N_("Крестики ещё не ходили.");
inline constexpr const char* NoNoughtMove = N_("Нолики ещё не ходили.");
// The state of the game: «Ход ноликов, ходов 12, крестики 5, нолики 3.»
inline constexpr const char* StateNoughtsToMove = N_("Ход ноликов");
inline constexpr const char* StateCrossesToMove = N_("Ход крестиков");
inline constexpr const char* StateOver = N_("Игра закончена");
inline constexpr const char* StateScores = N_(", ходов %1, крестики %2, нолики %3.");
// A grid's nine cells: the cells with marks, each with its marks, then how many are empty:
// «Левая: 1 2 красный нолик, зелёный крестик; 2 2 синий нолик; пустых 7.»
inline constexpr std::array<const char*, 3> GridTitles = {N_("Левая"), N_("Средняя"), N_("Правая")};
inline constexpr const char* EmptyCells = N_("пустых ");

// The two confirmations.
inline constexpr const char* CloseQuestion = N_("       Игра не закончена. Закрыть программу?\r\r");
inline constexpr const char* CloseCaption = N_("Подтверждение: закрытие программы");
inline constexpr const char* NewGameQuestion = N_("                Сбросить игру?\r\r");
inline constexpr const char* NewGameCaption = N_("Подтверждение: сброс игры");

// The status text and the end of the game.
inline constexpr const char* CrossesToMove = N_("Ход крестиков. Сделано ходов: ");
inline constexpr const char* NoughtsToMove = N_("Ход ноликов. Сделано ходов: ");
inline constexpr const char* BeforeCrossScore = N_(". Диагонали крестиков: ");
inline constexpr const char* BeforeNoughtScore = N_(". Диагонали ноликов: ");
inline constexpr const char* GameOver = N_("Игра закончена. ");
inline constexpr const char* CrossesWon = N_("Победили крестики.");
inline constexpr const char* NoughtsWon = N_("Победили нолики.");
inline constexpr const char* Draw = N_("Ничья.");
// The score report: the leader, then both scores, «Ничья\rX: 2; 0: 2» (a Latin X, a zero).
inline constexpr const char* CrossesLead = N_("Выигрывают крестики");
inline constexpr const char* NoughtsLead = N_("Выигрывают нолики");
inline constexpr const char* ScoresEven = N_("Ничья");
inline constexpr const char* ReportCrossScore = N_("\rX: ");
inline constexpr const char* ReportNoughtScore = N_("; 0: ");

// The closed-line display's consistency errors.
inline constexpr const char* DamagedBoard =
    N_("Ошибка в главном массиве игры!\rВозможно, ошибка возникла из-за сбоев процессора или "
       "памяти.\rПроверьте память и процессор.\rЕсли процессор или память разогнаны - понизте их "
       "частоту.");
inline constexpr const char* DamagedState = N_("Ошибка. Проверьте процессор и память на сбои.");

// The settings file and the settings dialog's checks.
inline constexpr const char* NoSpaceForSettings =
    N_("Нехватка места на диске для создания файла настроек - функция настроек не работает!");
inline constexpr const char* SettingsDamaged = N_("Ошибка! Возможно, файл настроек неправилен.");
inline constexpr const char* SettingsDeleted =
    N_("Ошибка была устранена удалением файла настроек.\rЕсли у Вас нестандартные настойки - "
       "установите их заново.\rЗапустите программу заново.");
inline constexpr const char* SettingsMissing =
    N_("Отсутствует файл настроек. Перезапустите программу");
inline constexpr const char* DelayNotANumber =
    N_("Значение задержки должно быть числом.\rЗначение задержки должно быть от 1 до 120 с.");
inline constexpr const char* DelayOutOfRange = N_("Значение задержки должно быть от 0 до 120 с.");
// A settings file that is there but could not be read (no permission, a fault of the disk):
// it is kept.
inline constexpr const char* SettingsUnreadable =
    N_("Не удалось прочитать файл настроек. Игра продолжается с настройками по умолчанию.");
// An acceptance whose values could not be written to the settings file.
inline constexpr const char* SettingsNotSaved = N_("Не удалось сохранить файл настроек.");
// Where no settings file could be made at the start, the settings live in memory: the start
// says why once, and every acceptance says again that its values are not kept.
inline constexpr const char* StorageRefused =
    N_("Браузер не разрешает этой странице хранить данные, поэтому файл настроек создать нельзя. "
       "Игра идёт с настройками по умолчанию; изменённые настройки будут действовать до закрытия "
       "страницы.");
inline constexpr const char* SettingsNotCreated =
    N_("Не удалось создать файл настроек в рабочей папке: система не дала записать его. Игра идёт "
       "с настройками по умолчанию; изменённые настройки будут действовать до закрытия программы.");
inline constexpr const char* SettingsNotKept =
    N_("Настройки приняты, но сохранить их негде: они будут действовать до закрытия программы.");

// The settings dialog.
inline constexpr const char* SettingsCaption = N_("Настройки");
inline constexpr const char* DelayLabel =
    N_("Задержка, при показе замкнутых диагоналей (в секундах)");
inline constexpr const char* ComputerOffCaption = N_("Игра с выключенным компьютерным игроком");
inline constexpr const char* ComputerOffHint = N_("Игрок играет за двоих");
inline constexpr const char* AnyLineCaption = N_("Считать любую диагональ за одно очко");
inline constexpr const char* AnyLineHint = N_("Пороверка мерности диагонали отключается");
inline constexpr const char* AcceptCaption = N_("Принять");

// The captions of the typed message dialog's kinds, in the order of MsgKind.
inline constexpr std::array<const char*, 3> MessageCaptions = {N_("Warning"), N_("Error"),
                                                               N_("Information")};
// The buttons of the message boxes.
inline constexpr const char* OkButton = N_("OK");
inline constexpr const char* CancelButton = N_("Cancel");

// The browser page. A page cannot close its tab: a closed game leaves a short page behind with a
// way to start again.
inline constexpr const char* PageClosed = N_("Игра закрыта.");
inline constexpr const char* PageStartAgain = N_("Запустить игру снова");
// The page while the game loads, and when it cannot load or stops (the page shows these
// without the module; %1 stands for a file's name or a number of kilobytes, %2 for the
// kilobytes that come over the network in all).
inline constexpr const char* PageLoading = N_("Загрузка игры…");
inline constexpr const char* PageLoadingProgress = N_("Загрузка игры… получено %1 из %2 КБ");
inline constexpr const char* PageLoadFailed =
    N_("Игра не загрузилась: файл %1 не получен. Проверьте подключение к сети и обновите "
       "страницу. Если это не поможет, файлы игры на сервере неполны.");
inline constexpr const char* PageModuleDamaged =
    N_("Игра не загрузилась: файл %1 получен, но он повреждён. Обновите страницу; если это не "
       "поможет, файл игры на сервере испорчен.");
inline constexpr const char* PageNoWebAssembly =
    N_("Этот браузер не может запустить игру: в нём нет WebAssembly или он выключен. Включите "
       "WebAssembly в настройках браузера или откройте страницу в новой версии Firefox, Chromium "
       "или другого браузера.");
inline constexpr const char* PageBroken =
    N_("Игра остановилась из-за ошибки. Обновите страницу; если ошибка повторится, откройте её в "
       "другом браузере.");
// The bar under the board while the closed lines are shown, for a player without the keys:
// what Escape, Control held and Shift+Escape give.
inline constexpr const char* SteeringName = N_("Показ замкнутых диагоналей");
inline constexpr const char* SteeringDescription =
    N_("Escape — следующая диагональ, Control — держать диагональ, Shift+Escape — закончить показ");
inline constexpr const char* SteerNext = N_("Следующая диагональ");
inline constexpr const char* SteerHold = N_("Держать диагональ");
inline constexpr const char* SteerEnd = N_("Закончить показ");
// The browser may keep some function keys for itself; every key is also in this menu (its items
// are in the command table).
inline constexpr const char* KeysMenuCaption = N_("Клавиши");
inline constexpr const char* KeysNote =
    N_("Клавиши F1–F12 работают, пока страница в фокусе. Если браузер оставляет клавишу себе, "
       "выберите её в меню «Клавиши».");
// On a phone held upright, under the board.
inline constexpr const char* TurnPhoneHint =
    N_("Поверните телефон: когда он лежит боком, доска крупнее.");

// The most characters that one paste or drop may bring into a text of the program (the help
// and About texts, the delay's edit): 16,384, seven times the help text, the longest text the
// program shows (about 2,300 characters), and laid out by a window in a few milliseconds. More
// is no text meant for the program and is refused whole, so that no window spends seconds
// laying out megabytes of text.
inline constexpr std::size_t MaxInsertedCharacters = 16384;

// The help and About windows: captions, and their texts in the language chosen, line by line.
inline constexpr const char* HelpCaption = N_("Справка в программе");
inline constexpr const char* AboutCaption = N_("О программе");
std::vector<std::string> HelpLines();
std::vector<std::string> AboutLines();

}  // namespace shell::texts
