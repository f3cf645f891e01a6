/*
 * Checks what the single-key commands on a board cell answer in words, against exact Russian texts
 * and, in one test, English ones. The plain tests set up a GameState by hand and pass it to the
 * text functions, so neither turns nor the computer's replies interfere. The tests on
 * CellCommandTest go through the program instead: a command runs on a cell, and the reply is read
 * from what the scripted front end was told. Indices count from 0 in the code and from 1 in the
 * texts, where the row comes before the column, so Cell{2, 0, 0, 0} is spoken as left 1 3.
 */
#include "shell/board_commands.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "game/game_state.h"
#include "shell/board_text.h"
#include "shell/language.h"
#include "tests/support.h"

namespace {

using game::Cell;
using shell::CellCommand;

// Counts runs of characters between blanks, so a number is a word and punctuation belongs to the
// word it touches: "Угроз нет." counts 2.
int Words(const std::string& text) {
  std::istringstream in(text);
  int n = 0;
  for (std::string word; in >> word;) {
    ++n;
  }
  return n;
}

TEST(CellCommandKeys, AreTheSamePhysicalKeysOnTheLatinAndTheRussianLayout) {
  struct Case {
    char32_t character;
    std::optional<CellCommand> command;
  };
  // Each Russian letter here shares its key with the Latin one beside it, as Д does with L. The
  // letter л sits on the K key, so it must give nothing although it sounds like L.
  const Case cases[] = {
      {U'1', CellCommand::PlaceRed},  {U'2', CellCommand::PlaceGreen},
      {U'3', CellCommand::PlaceBlue}, {U'4', std::nullopt},
      {U'L', CellCommand::Lines},     {U'l', CellCommand::Lines},
      {U'Д', CellCommand::Lines},     {U'д', CellCommand::Lines},
      {U't', CellCommand::Threats},   {U'е', CellCommand::Threats},
      {U'm', CellCommand::LastMove},  {U'ь', CellCommand::LastMove},
      {U's', CellCommand::State},     {U'ы', CellCommand::State},
      {U'g', CellCommand::Grid},      {U'п', CellCommand::Grid},
      {U'K', std::nullopt},           {U'л', std::nullopt},
      {U'ё', std::nullopt},           {U' ', std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(shell::CellCommandOfCharacter(c.character), c.command)
        << static_cast<uint32_t>(c.character);
  }
  // These names stand for physical keys whatever the layout. The digit 1 of the numeric pad is not
  // taken for the one in the top row.
  EXPECT_EQ(shell::CellCommandOfCode("KeyL"), CellCommand::Lines);
  EXPECT_EQ(shell::CellCommandOfCode("Digit3"), CellCommand::PlaceBlue);
  EXPECT_EQ(shell::CellCommandOfCode("Numpad1"), std::nullopt);
  EXPECT_EQ(shell::CellCommandOfCode("KeyF"), std::nullopt);
}

// Through a drawn cell go the lines of its three colours, the line along the colours once.
TEST(LinesSummary, CountsTheLinesOfEveryColourOnAnEmptyBoard) {
  const game::GameState empty;
  struct Case {
    Cell cell;
    const char* summary;
  };
  // The three colour counts add up to 2 more than the total, because the line along the colours is
  // counted under each colour but once in the total: 14 + 40 + 14 = 68, less 2 is 66.
  const Case cases[] = {
      {{1, 1, 1, 0},
       "Линий 66: красный 14, зелёный 40, синий 14. Закрыто крестиками 0, ноликами 0. "
       "Угроз крестиков 0, ноликов 0."},
      {{0, 0, 0, 0},
       "Линий 36: красный 15, зелёный 8, синий 15. Закрыто крестиками 0, ноликами 0. "
       "Угроз крестиков 0, ноликов 0."},
      {{2, 1, 0, 0},
       "Линий 21: красный 8, зелёный 7, синий 8. Закрыто крестиками 0, ноликами 0. "
       "Угроз крестиков 0, ноликов 0."},
  };
  for (const Case& c : cases) {
    const std::string summary = shell::LinesSummaryText(empty, c.cell);
    EXPECT_EQ(summary, c.summary);
    EXPECT_LE(Words(summary), 20);
    // Reads the total back out of the text: what follows the first blank begins with "66:", and
    // stoi stops at the colon. The list of lines must be as long as the summary says.
    EXPECT_EQ(shell::LinesThroughDrawnCell(empty, c.cell).size(),
              static_cast<size_t>(std::stoi(summary.substr(summary.find(' ') + 1))));
  }
}

// A board with a threat of each side: two crosses along the columns of the left grid's first
// row in red (1 point), two noughts on the long diagonal through the centre (4 points), one
// line closed by the noughts in the middle grid and one blocked.
game::GameState ThreatBoard() {
  game::GameState g;
  g.SideToMove = game::Nought;
  // The marks go straight into the board, so MoveCount and the scores keep their starting values;
  // the English state text below therefore says marks 0 in spite of four marks.
  g.Board[game::CellIndex(0, 0, 0, 0)] = game::Cross;
  g.Board[game::CellIndex(1, 0, 0, 0)] = game::Cross;
  // From here to the next nought each of the four coordinates changes by one, so the line ends at
  // {2, 2, 2, 0}, spoken as right 3 3 red. It is worth 4 points, while the crosses' line changes
  // its column alone and is worth 1.
  g.Board[game::CellIndex(0, 0, 0, 2)] = game::Nought;
  g.Board[game::CellIndex(1, 1, 1, 1)] = game::Nought;
  return g;
}

TEST(Threats, TheMostValuableFirstThenTheSideToMove) {
  game::GameState g = ThreatBoard();
  std::vector<shell::Threat> threats = shell::Threats(g);
  ASSERT_EQ(threats.size(), 2U);
  EXPECT_EQ(shell::FirstThreatText(threats), "Угроз 2. правая 3 3 красный: нолики, 4 очка.");
  EXPECT_EQ(shell::ThreatText(threats[1], 2, 2), "2 из 2. левая 1 3 красный: крестики, 1 очко.");
  // With one point for every line the side to move's threat comes first.
  g.InUse.AnyLineOnePoint = 1;
  // The side changes too, because with noughts to move their threat would come first either way
  // and the tie would prove nothing.
  g.SideToMove = game::Cross;
  threats = shell::Threats(g);
  ASSERT_EQ(threats.size(), 2U);
  EXPECT_EQ(shell::FirstThreatText(threats), "Угроз 2. левая 1 3 красный: крестики, 1 очко.");
  EXPECT_EQ(shell::FirstThreatText(shell::Threats(game::GameState{})), "Угроз нет.");
}

TEST(LinesThroughCell, TellTheThreatFirstWithItsOtherCellsStateAndPoints) {
  game::GameState g = ThreatBoard();
  // A cross in the centre's blue blocks the lines it shares with the noughts' green centre.
  g.Board[game::CellIndex(1, 1, 1, 2)] = game::Cross;
  const Cell centre{1, 1, 1, 0};
  const std::vector<shell::CellLine> lines = shell::LinesThroughDrawnCell(g, centre);
  ASSERT_EQ(lines.size(), 66U);
  EXPECT_EQ(shell::LinesSummaryText(g, centre),
            "Линий 66: красный 14, зелёный 40, синий 14. Закрыто крестиками 0, ноликами 0. "
            "Угроз крестиков 0, ноликов 1.");
  // The colour at the front is the one the line takes in the asked cell, here green; the other two
  // cells follow with their places. The blue corner and the green centre hold noughts, so red at
  // right 3 3 is the cell still open.
  EXPECT_EQ(shell::CellLineText(g, lines[0], 1, 66),
            "1 из 66. Зелёный; левая 1 1 синий, правая 3 3 красный. Угроза ноликов, 4 очка.");
  // The last are the blocked lines: the colour line holds the green nought and the blue cross.
  EXPECT_EQ(shell::CellLineText(g, lines[65], 66, 66),
            "66 из 66. Красный; средняя 2 2 зелёный, средняя 2 2 синий. Перекрыта, 1 очко.");
  // These three close the middle grid's second row in red. Its two ends also pair with the green
  // nought in the centre, each leaving a blue cell open at the opposite end, so with the diagonal
  // from before the noughts have 3 threats.
  g.Board[game::CellIndex(1, 1, 1, 0)] = game::Nought;
  g.Board[game::CellIndex(0, 1, 1, 0)] = game::Nought;
  g.Board[game::CellIndex(2, 1, 1, 0)] = game::Nought;
  EXPECT_EQ(shell::LinesSummaryText(g, centre),
            "Линий 66: красный 14, зелёный 40, синий 14. Закрыто крестиками 0, ноликами 1. "
            "Угроз крестиков 0, ноликов 3.");
}

TEST(GameStateText, SaysWhoseMoveTheMarksAndBothScoresInTwelveWords) {
  game::GameState g;
  g.SideToMove = game::Nought;
  EXPECT_EQ(shell::GameStateText(g), "Ход ноликов, ходов 0, крестики 0, нолики 0.");
  g.SideToMove = game::Cross;
  g.MoveCount = 12;
  g.CrossScore = 5;
  g.NoughtScore = 3;
  EXPECT_EQ(shell::GameStateText(g), "Ход крестиков, ходов 12, крестики 5, нолики 3.");
  // 27 drawn cells of 3 colours make 81 marks, a full board. The text then says that the game is
  // over instead of naming the side to move, though SideToMove still holds Cross.
  g.MoveCount = 81;
  g.CrossScore = 110;
  g.NoughtScore = 63;
  const std::string over = shell::GameStateText(g);
  EXPECT_EQ(over, "Игра закончена, ходов 81, крестики 110, нолики 63.");
  EXPECT_LE(Words(over), 12);
}

// The news of a move says of the status only what changed; after a new game, the state.
TEST(StatusNews, TellsOnlyWhatChanged) {
  struct Case {
    int32_t side, moves, cross, nought;
    const char* news;
  };
  // The order of the rows matters: told is carried from one to the next, so each is news against
  // the row before it. A change of one score tells both, and a repeated row tells nothing.
  const Case cases[] = {
      {game::Nought, 2, 0, 0, ""},  // the computer answered: the noughts move again
      {game::Cross, 3, 0, 0, "Ход крестиков."},
      {game::Nought, 4, 2, 0, "Ход ноликов. Крестики 2, нолики 0."},
      {game::Nought, 6, 2, 1, "Крестики 2, нолики 1."},
      {game::Nought, 6, 2, 1, ""},
      {game::Nought, 0, 0, 0, "Ход ноликов, ходов 0, крестики 0, нолики 0."},  // a new game
  };
  shell::ToldStatus told;
  game::GameState g;
  for (const Case& c : cases) {
    g.SideToMove = c.side;
    g.MoveCount = c.moves;
    g.CrossScore = c.cross;
    g.NoughtScore = c.nought;
    EXPECT_EQ(shell::StatusNews(g, told), c.news) << c.moves;
  }
}

// The answers are the catalogue's in another language.
TEST(CellCommandAnswers, AreTranslated) {
  ASSERT_TRUE(shell::SetLanguage("en"));
  const game::GameState g = ThreatBoard();
  const std::string state = shell::GameStateText(g);
  const std::string threat = shell::FirstThreatText(shell::Threats(g));
  const std::string grid = shell::GridText(g, 1);
  // The language stays set beyond this test, so it is put back before the checks, with the answers
  // already held in strings. The other tests compare Russian texts and would fail if English were
  // left on.
  shell::SetLanguage(shell::SourceLanguage);
  EXPECT_EQ(state, "Noughts to move, marks 0, crosses 0, noughts 0.");
  EXPECT_EQ(threat, "Threats 2. right 3 3 red: noughts, 4 points.");
  EXPECT_EQ(grid, "Middle: 2 2 green nought; empty 8.");
}

TEST(GridText, ListsTheCellsWithMarksAndCountsTheEmptyOnes) {
  game::GameState g = ThreatBoard();
  EXPECT_EQ(shell::GridText(g, 0),
            "Левая: 1 1 красный крестик, синий нолик; 1 2 красный "
            "крестик; пустых 7.");
  EXPECT_EQ(shell::GridText(g, 1), "Средняя: 2 2 зелёный нолик; пустых 8.");
  EXPECT_EQ(shell::GridText(g, 2), "Правая: пустых 9.");
  // Fills the right grid in every colour, crosses in red and noughts in green and blue, so that no
  // cell is left to be counted as empty.
  for (int i = 0; i < game::CellCount; ++i) {
    if (game::CellAt(i).Layer == 2) {
      g.Board[i] = game::CellAt(i).Colour == 0 ? game::Cross : game::Nought;
    }
  }
  const std::string full = shell::GridText(g, 2);
  // Checks that the text ends with the last cell's words: the last place they are found must be
  // the whole length less theirs. Both are lengths in bytes, so the Cyrillic letters do not upset
  // the sum.
  EXPECT_EQ(full.rfind("3 3 красный крестик, зелёный нолик, синий нолик."),
            full.size() - std::string("3 3 красный крестик, зелёный нолик, синий нолик.").size());
  EXPECT_EQ(full.find("пустых"), std::string::npos);
}

class CellCommandTest : public testing_support::GameTest {
 protected:
  std::string Answer(CellCommand command, const Cell& cell) {
    // Without this a command that tells nothing would seem to repeat the answer of an earlier one;
    // now it gives an empty string.
    ui.told.clear();
    program->RunOnCell(command, cell);
    return ui.told.empty() ? std::string() : ui.told.back();
  }
};

TEST_F(CellCommandTest, ADigitPlacesThatColourAndTheComputerAnswers) {
  EXPECT_EQ(Answer(CellCommand::LastMove, Cell{}), "Крестики ещё не ходили.");
  EXPECT_TRUE(ui.focused.empty());
  // The cell is passed with colour 2, blue, yet the mark must land in green: the command decides
  // the colour, not the cell.
  program->RunOnCell(CellCommand::PlaceGreen, Cell{1, 1, 1, 2});
  EXPECT_EQ(state.Board[game::CellIndex(1, 1, 1, 1)], game::Nought);
  EXPECT_EQ(state.MoveCount, 2);
  EXPECT_TRUE(ui.popups.empty());
  int cross = -1;
  for (int i = 0; i < game::CellCount; ++i) {
    // Two marks are on the board and one of them is the nought, so the scan finds a single cross.
    // If there were none, cross would stay -1, and the check below stops the test before it is
    // used as an index.
    cross = state.Board[i] == game::Cross ? i : cross;
  }
  ASSERT_GE(cross, 0);
  const Cell answer = game::CellAt(cross);
  EXPECT_EQ(Answer(CellCommand::LastMove, Cell{}),
            "Последний ход крестиков: " + shell::BoardCellPlaceText(answer) + ".");
  // One entry in all: asking for the last move before there was one, and placing the nought, left
  // the focus where it was.
  ASSERT_EQ(ui.focused.size(), 1U);
  EXPECT_EQ(ui.focused[0], answer);
  // A taken colour is refused in words, and the computer does not answer, so the count of moves
  // stays at 2.
  EXPECT_EQ(Answer(CellCommand::PlaceGreen, Cell{1, 1, 1, 0}), "Зелёный занят.");
  EXPECT_EQ(state.MoveCount, 2);
  EXPECT_EQ(Answer(CellCommand::State, Cell{}), "Ход ноликов, ходов 2, крестики 0, нолики 0.");
}

TEST_F(CellCommandTest, LAndTGoOnWithEachPressAndStartAgainOnAnotherCellOrBoard) {
  // With the computer off the sides take turns through the test's own commands, so the three marks
  // placed further down are a nought, a cross and a nought.
  state.InUse.ComputerOff = 1;
  const Cell corner{0, 0, 0, 0};
  EXPECT_EQ(Answer(CellCommand::Lines, corner).rfind("Линий 36:", 0), 0U);
  EXPECT_EQ(Answer(CellCommand::Lines, corner).rfind("1 из 36.", 0), 0U);
  EXPECT_EQ(Answer(CellCommand::Lines, corner).rfind("2 из 36.", 0), 0U);
  EXPECT_EQ(Answer(CellCommand::Lines, Cell{1, 0, 0, 0}).rfind("Линий ", 0), 0U);
  // The press before gave this cell's summary, so 21 more go through its 21 lines and the one
  // after them comes round to the summary.
  for (int i = 1; i <= 21; ++i) {
    Answer(CellCommand::Lines, Cell{1, 0, 0, 0});
  }
  // After the last line, the summary again.
  EXPECT_EQ(Answer(CellCommand::Lines, Cell{1, 0, 0, 0}).rfind("Линий ", 0), 0U);

  EXPECT_EQ(Answer(CellCommand::Threats, corner), "Угроз нет.");
  EXPECT_EQ(Answer(CellCommand::Threats, corner), "Угроз нет.");
  program->RunOnCell(CellCommand::PlaceRed, Cell{0, 0, 0, 0});
  program->RunOnCell(CellCommand::PlaceBlue, Cell{0, 0, 0, 0});
  program->RunOnCell(CellCommand::PlaceRed, Cell{1, 1, 1, 0});
  // A nought in red of the left corner and the middle centre (a line along three axes), a
  // cross in blue of the corner.
  EXPECT_EQ(Answer(CellCommand::Threats, Cell{}), "Угроз 1. правая 3 3 красный: нолики, 3 очка.");
  // The focus goes to the cell that closes it.
  ASSERT_FALSE(ui.focused.empty());
  EXPECT_EQ(ui.focused.back(), (Cell{2, 2, 2, 0}));
  // This press comes from the cell the focus was moved to, not the one asked from before. Unlike
  // the walk through the lines, the walk through the threats goes on over a change of cell;
  // otherwise following the focus would repeat the first threat for ever.
  EXPECT_EQ(Answer(CellCommand::Threats, Cell{2, 2, 2, 0}),
            "Угрозы кончились. Дальше снова сначала.");
  EXPECT_EQ(Answer(CellCommand::Threats, Cell{}), "Угроз 1. правая 3 3 красный: нолики, 3 очка.");
  EXPECT_EQ(Answer(CellCommand::Grid, Cell{0, 0, 0, 0}),
            "Левая: 1 1 красный нолик, синий крестик; пустых 8.");
}

// The first answer of every command on the threat board, with its words: the figures a player
// hears before the next press.
TEST_F(CellCommandTest, FirstAnswersStayShort) {
  state.InUse.ComputerOff = 1;
  // The same four marks as on ThreatBoard, but placed as moves, so their order has to alternate
  // nought, cross, nought, cross.
  for (const int index : {game::CellIndex(0, 0, 0, 2), game::CellIndex(0, 0, 0, 0),
                          game::CellIndex(1, 1, 1, 1), game::CellIndex(1, 0, 0, 0)}) {
    const Cell c = game::CellAt(index);
    // The cast relies on the three placing commands having the values 0, 1 and 2 in the order of
    // the colours red, green and blue.
    program->RunOnCell(static_cast<CellCommand>(c.Colour), c);
  }
  struct Case {
    CellCommand command;
    int most;
  };
  // The limits are counted as Words counts them: "Угроз 2. правая 3 3 красный: нолики, 4 очка."
  // has exactly the 9 allowed for the threats.
  const Case cases[] = {{CellCommand::Lines, 20},
                        {CellCommand::Threats, 9},
                        {CellCommand::LastMove, 8},
                        {CellCommand::State, 12},
                        {CellCommand::Grid, 16}};
  for (const Case& c : cases) {
    const std::string answer = Answer(c.command, Cell{1, 1, 1, 0});
    EXPECT_LE(Words(answer), c.most) << answer;
    std::cout << "[ words ] " << Words(answer) << ": " << answer << "\n";
  }
}

TEST_F(CellCommandTest, AMoveWithTheComputersAnswerIsToldWithoutTheStatus) {
  ui.popupChoices.push_back(0);
  Play(1, 1, 1, 0);
  shell::ToldStatus told;
  // After the nought and the computer's cross it is the noughts' move again and no line is closed,
  // which is what a fresh ToldStatus takes as already known.
  EXPECT_EQ(shell::StatusNews(state, told), "");
}

}  // namespace
