// The commands on the drawn cell that has the keyboard's focus, for a player who hears the board:
// a mark placed in a colour at once, the lines through the cell, the threats of the whole board,
// the last mark of the side that waits, the state of the game and the cell's grid, each answered
// in a few words. Each command has one physical key, whatever the keyboard's layout.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/game_state.h"

namespace shell {

enum class CellCommand {
  PlaceRed,    // 1: a nought (or the side to move's mark) in red, where red is free
  PlaceGreen,  // 2
  PlaceBlue,   // 3
  Lines,       // L: the lines through the cell, a summary first, then one a press
  Threats,     // T: the threats of the whole board, the most valuable first, one a press
  LastMove,    // M: the last mark of the side that waits, and the focus moved to it
  State,       // S: whose move, the marks placed and both scores
  Grid,        // G: the nine cells of the cell's grid
};

// A command's key: the character it gives on a Latin layout, the one the same key gives on the
// Russian layout (upper case), and the browser's name of the physical key.
struct CellCommandKey {
  CellCommand command;
  char32_t latin;
  char32_t russian;
  const char* code;
};

inline constexpr std::array kCellCommandKeys = {
    CellCommandKey{CellCommand::PlaceRed, U'1', U'1', "Digit1"},
    CellCommandKey{CellCommand::PlaceGreen, U'2', U'2', "Digit2"},
    CellCommandKey{CellCommand::PlaceBlue, U'3', U'3', "Digit3"},
    CellCommandKey{CellCommand::Lines, U'L', U'Д', "KeyL"},
    CellCommandKey{CellCommand::Threats, U'T', U'Е', "KeyT"},
    CellCommandKey{CellCommand::LastMove, U'M', U'Ь', "KeyM"},
    CellCommandKey{CellCommand::State, U'S', U'Ы', "KeyS"},
    CellCommandKey{CellCommand::Grid, U'G', U'П', "KeyG"},
};

// The command of a key by the character it gives, in either case, on a Latin or the Russian
// layout; nothing for any other key.
std::optional<CellCommand> CellCommandOfCharacter(char32_t character);
// The command of a physical key by the browser's name of it ("KeyL").
std::optional<CellCommand> CellCommandOfCode(std::string_view code);

// The points a line closed by one side scores under the settings in use: one per axis it runs
// along, or 1 for every line.
int32_t LinePoints(const game::GameState& game, int32_t axes);

// The lines through a drawn cell (any of its three colours), each once, in the order they are
// told: threats first, then lines with one mark, free lines, closed lines and blocked lines, the
// most points first within each, then in the board's order.
struct CellLine {
  std::array<int32_t, 3> cells{};  // board cells: the one in the drawn cell first
  int32_t axes = 0;
};
std::vector<CellLine> LinesThroughDrawnCell(const game::GameState& game, const game::Cell& cell);
// The summary of those lines, at most 20 words: «Линий 66: красный 14, зелёный 40, синий 14.
// Закрыто крестиками 0, ноликами 0. Угроз крестиков 0, ноликов 0.»
std::string LinesSummaryText(const game::GameState& game, const game::Cell& cell);
// One of them, the number-th of count: «3 из 66. Зелёный; левая 1 1 красный, правая 3 3 синий.
// Угроза ноликов, 4 очка.»
std::string CellLineText(const game::GameState& game, const CellLine& line, int number, int count);

// A threat: a line with two marks of one side and its third cell Empty.
struct Threat {
  int32_t freeCell = 0;
  int32_t side = 0;
  int32_t points = 0;
};
// Every threat of the board, the most points first; of equal points the side to move's first,
// then in the order of the free cells.
std::vector<Threat> Threats(const game::GameState& game);
// The first answer of T: «Угроз 5. левая 1 2 красный: крестики, 4 очка.», or «Угроз нет.»; and
// each next one: «2 из 5. средняя 2 2 синий: нолики, 2 очка.»
std::string FirstThreatText(const std::vector<Threat>& threats);
std::string ThreatText(const Threat& threat, int number, int count);

// The state of the game in at most 12 words: «Ход ноликов, ходов 12, крестики 5, нолики 3.»
std::string GameStateText(const game::GameState& game);
// The status as the news of the moves told it last: whose move, the marks and both scores.
struct ToldStatus {
  int32_t side = game::Nought;
  int32_t moves = 0;
  int32_t crossScore = 0;
  int32_t noughtScore = 0;
};
// What the news of the moves since `told` says of the status: whose move where it changed
// («Ход крестиков.»), both scores where one changed («Крестики 2, нолики 1.»), the state
// as S says it after a new game, and nothing where only the marks changed. `told` becomes the
// status as it is.
std::string StatusNews(const game::GameState& game, ToldStatus& told);

// The last mark of a side: «Последний ход крестиков: правая 3 1 синий.», or that the side has
// not moved yet.
std::string LastMoveText(int32_t side, const std::optional<game::Cell>& cell);
// The grid of a layer in one line: «Левая: 1 2 красный нолик, зелёный крестик; 2 2 синий нолик;
// пустых 7.»
std::string GridText(const game::GameState& game, int32_t layer);

}  // namespace shell
