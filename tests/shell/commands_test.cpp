// The commands, the keys, the confirmations and the close rules of the main window, through the
// program as a front end calls it.
#include <gtest/gtest.h>

#include <functional>

#include "shell/keys.h"
#include "shell/texts.h"
#include "tests/support.h"

namespace {

using testing_support::GameTest;

// Fixture for the window-level tests. Keys and commands go in through `program`, and the results
// are read from `state`, the picture, the status text and what the scripted `ui` recorded.
class MainWindow : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    // The front end asks the close query when the main window is to close.
    ui.onClose = [this] { closed = closed || program->CloseQuery(); };
  }
  // Latches: once a query has allowed the close, the short-circuit in onClose keeps it true and
  // asks no further query. Direct calls to CloseQuery() in a test leave it alone.
  bool closed = false;
};

TEST_F(MainWindow, StartsWithEmptyGridsEmptyBoardAndEmptyStatus) {
  EXPECT_EQ(Picture(), testing_support::EmptyGridsPicture());
  for (const int32_t cell : state.Board) {
    EXPECT_EQ(cell, game::Empty);
  }
  EXPECT_EQ(state.SideToMove, game::Nought);
  EXPECT_EQ(state.MoveCount, 0);
  EXPECT_EQ(state.CrossScore, 0);
  EXPECT_EQ(state.NoughtScore, 0);
  EXPECT_EQ(Status(), "");
}

TEST_F(MainWindow, NewGameCancelledChangesNothing) {
  // A move is made first so that the picture, board and count differ from a fresh game; otherwise
  // a reset that went ahead would look the same as a cancelled one.
  Play(0, 0, 0, 0);
  const shell::Pixmap picture = Picture();
  const game::GameState before = state;
  const std::string status = Status();
  ui.confirmAnswers = {false};
  program->KeyDown(shell::KeyF12, false);
  ASSERT_EQ(ui.confirms.size(), 1u);
  EXPECT_EQ(ui.confirms[0].text, "                Сбросить игру?\r\r");
  EXPECT_EQ(ui.confirms[0].caption, "Подтверждение: сброс игры");
  EXPECT_EQ(Picture(), picture);
  EXPECT_EQ(Status(), status);
  // The three-iterator form takes the length from `before.Board`; both boards are arrays of the
  // same type, so no cell is missed.
  EXPECT_TRUE(std::equal(std::begin(before.Board), std::end(before.Board), state.Board));
  EXPECT_EQ(state.MoveCount, before.MoveCount);
}

TEST_F(MainWindow, NewGameFromEveryCommandWipesAndResets) {
  using Command = std::function<void()>;
  // The same command by three routes. The pop-up choice is an index into its items, so 1 is the
  // restart entry that the F11 test finds at items[1]. No answer is scripted here, so the test
  // counts on the fixture accepting the question by default.
  const std::vector<std::pair<const char*, Command>> commands = {
      {"F12", [this] { program->KeyDown(shell::KeyF12, false); }},
      {"menu or tool button", [this] { program->Run(shell::Command::NewGame); }},
      {"pop-up",
       [this] {
         ui.popupChoices = {1};
         program->KeyDown(shell::KeyF11, false);
       }},
  };
  for (const auto& [name, command] : commands) {
    SCOPED_TRACE(name);
    Play(1, 1, 1, 1);  // a nought and the computer's cross
    ASSERT_EQ(state.MoveCount, 2);
    const game::Cell choice = state.ComputerChoice;
    // Two marks cannot close a line of three, so a score is planted by hand to make its return to
    // 0 visible.
    state.CrossScore = 3;
    command();
    EXPECT_EQ(Picture(), testing_support::EmptyGridsPicture());
    EXPECT_EQ(state.MoveCount, 0);
    EXPECT_EQ(state.CrossScore, 0);
    EXPECT_EQ(state.NoughtScore, 0);
    EXPECT_EQ(state.SideToMove, game::Nought);
    for (const int32_t cell : state.Board) {
      ASSERT_EQ(cell, game::Empty);
    }
    EXPECT_EQ(state.ComputerChoice, choice) << "the computer's last choice is kept";
    EXPECT_EQ(Status(),
              "Ход ноликов. Сделано ходов: 0. Диагонали крестиков: 0. Диагонали ноликов: 0");
  }
  // The confirmations are not cleared between passes, so the total shows that each of the three
  // routes asked once.
  EXPECT_EQ(ui.confirms.size(), commands.size());
}

// The flag follows the Shift state delivered with the event, not the key that caused it: F2 with
// Shift sets it, the release of F2 with Shift still down keeps it, and an event without Shift
// clears it.
TEST_F(MainWindow, ShiftHeldFollowsKeyEventsOfTheMainWindow) {
  program->KeyDown(0x71 /* F2 */, true);
  EXPECT_EQ(state.ShiftHeld, 1);
  EXPECT_EQ(state.MoveCount, 0) << "a key without an entry does nothing else";
  program->KeyUp(0x71, true);
  EXPECT_EQ(state.ShiftHeld, 1);
  program->KeyUp(shell::KeyShift, false);
  EXPECT_EQ(state.ShiftHeld, 0);
}

TEST_F(MainWindow, F11OpensThePopUpMenuAtTheMousePointer) {
  ui.cursor = {1200, -5};  // outside the main window too
  program->KeyDown(shell::KeyF11, false);
  ASSERT_EQ(ui.popups.size(), 1u);
  ASSERT_EQ(ui.popups[0].items.size(), 3u);
  EXPECT_EQ(ui.popups[0].items[0].caption, "Подсчёт очков");
  EXPECT_EQ(ui.popups[0].items[1].caption, "Начать игру заново");
  EXPECT_EQ(ui.popups[0].items[2].caption, "Выход");
  // The pointer position has to arrive unchanged, without being clamped to the window: x stays
  // 1200 and y stays -5.
  EXPECT_EQ(ui.popups[0].at, (shell::Point{1200, -5}));
}

TEST_F(MainWindow, ScoreReportFromThePopUpLeavesTheStatusBar) {
  state.InUse.ComputerOff = 1;
  Play(1, 1, 1, 0);
  const std::string status = Status();
  ui.popupChoices = {0};
  program->KeyDown(shell::KeyF11, false);
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].kind, shell::MsgKind::Information);
  EXPECT_EQ(Status(), status);
}

// Close rules: a game in progress asks, a full board or Shift closes at once.
struct CloseCase {
  int moveCount;
  // Passed as the Shift state of the F10 event itself; the scripted keyboard holds no key in these
  // cases.
  bool shiftOnF10;
  bool answer;
  bool asked;
  bool closes;
};

// GoogleTest finds this by argument-dependent lookup and uses it to describe a failing case in
// readable form.
void PrintTo(const CloseCase& c, std::ostream* os) {
  *os << c.moveCount << " moves" << (c.shiftOnF10 ? " shift" : "") << (c.answer ? " OK" : "");
}

class CloseRules : public GameTest, public ::testing::WithParamInterface<CloseCase> {};

TEST_P(CloseRules, F10) {
  const CloseCase& c = GetParam();
  bool closed = false;
  ui.onClose = [&] { closed = program->CloseQuery(); };
  // The count is set without playing, so the board stays empty and the outcome rests on the number
  // of moves alone.
  state.MoveCount = c.moveCount;
  ui.confirmAnswers = {c.answer};
  program->KeyDown(shell::KeyF10, c.shiftOnF10);
  EXPECT_EQ(ui.confirms.size(), c.asked ? 1u : 0u);
  if (c.asked) {
    EXPECT_EQ(ui.confirms[0].text, "       Игра не закончена. Закрыть программу?\r\r");
    EXPECT_EQ(ui.confirms[0].caption, "Подтверждение: закрытие программы");
  }
  EXPECT_EQ(closed, c.closes);
}

// The board has 3^4 = 81 cells, so 80 moves still ask and 81 do not. A count of 0 is treated as a
// game in progress too.
INSTANTIATE_TEST_SUITE_P(Table, CloseRules,
                         ::testing::Values(CloseCase{0, false, false, true, false},
                                           CloseCase{0, false, true, true, true},
                                           CloseCase{40, false, false, true, false},
                                           CloseCase{80, false, false, true, false},
                                           CloseCase{80, false, true, true, true},
                                           CloseCase{81, false, false, false, true},
                                           CloseCase{0, true, false, false, true},
                                           CloseCase{57, true, false, false, true}));

TEST_F(MainWindow, EveryCloseCommandAsksDuringAGame) {
  const std::vector<std::function<void()>> commands = {
      [this] { program->Run(shell::Command::Close); },
      [this] {
        ui.popupChoices = {2};
        program->KeyDown(shell::KeyF11, false);
      },
      [this] { program->KeyDown(shell::KeyF10, false); }};
  for (const auto& command : commands) {
    ui.confirmAnswers = {false};
    command();
    EXPECT_FALSE(closed);
  }
  EXPECT_EQ(ui.confirms.size(), commands.size());
  // A refusal must not stop later attempts: each route reaches the front end's close request, and
  // each one is asked about again.
  EXPECT_EQ(ui.closeRequests, 3);
}

TEST_F(MainWindow, ShiftHeldClosesWithoutAskingOnlyWhileShiftIsReallyDown) {
  program->KeyDown(shell::KeyShift, true);
  EXPECT_EQ(state.ShiftHeld, 1);
  // Shift released while another window had the keyboard: the flag stays, but the key is up,
  // so the close still asks.
  ui.confirmAnswers = {false};
  // CloseQuery() is called directly, so the result is the query's own and the fixture's latch
  // plays no part.
  EXPECT_FALSE(program->CloseQuery());
  EXPECT_EQ(ui.confirms.size(), 1u);
  // A refused close must not leave the game looking finished, which a count of 81 would do.
  EXPECT_LE(state.MoveCount, 80);
  // With Shift really down the close goes without a question.
  ui.HoldKey(shell::KeyShift, 0, INT64_MAX);
  EXPECT_TRUE(program->CloseQuery());
  EXPECT_EQ(ui.confirms.size(), 1u);
  // From then on every close goes without a question, and the move count is left as it is.
  ui.keys.clear();
  // Now the flag is clear, the key is up and the count is 0, a state in which a first query would
  // ask. The silent close below can therefore come only from the one already allowed.
  program->KeyUp(shell::KeyShift, false);
  EXPECT_TRUE(program->CloseQuery());
  EXPECT_EQ(ui.confirms.size(), 1u);
  EXPECT_EQ(state.MoveCount, 0);
}

TEST_F(MainWindow, ScoreReportShowsOneInformationBoxAndLeavesTheStatus) {
  state.InUse.ComputerOff = 1;
  Play(1, 1, 1, 0);
  const std::string status = Status();
  // Counting the changes also catches a rewrite of the status bar with identical text, which
  // comparing the strings would miss.
  const size_t statusChanges = ui.statusTexts.size();
  program->KeyDown(shell::KeyF9, false);
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].kind, shell::MsgKind::Information);
  EXPECT_EQ(ui.messages[0].text, "Ничья\rX: 0; 0: 0");
  EXPECT_EQ(ui.statusTexts.size(), statusChanges);
  EXPECT_EQ(Status(), status);
}

// The score report names the leader from a fresh count of the board as it stands.
TEST_F(MainWindow, ScoreReportNamesTheLeader) {
  using game::Cell;
  struct Case {
    std::vector<Cell> crosses, noughts;
    std::string text;
  };
  // A line scores one point per axis it runs along: the crosses from (0,0,0,0) to (2,2,2,2) vary
  // in all four and give 4, while a line along the last axis gives 1. In the last case one line
  // along two axes gives the crosses 2, and two one-axis lines sharing (0,2,0,0) give the noughts
  // 2, hence the draw.
  const std::vector<Case> cases = {
      {{}, {}, "Ничья\rX: 0; 0: 0"},
      {{{0, 0, 0, 0}, {1, 1, 1, 1}, {2, 2, 2, 2}}, {}, "Выигрывают крестики\rX: 4; 0: 0"},
      {{}, {{1, 1, 1, 0}, {1, 1, 1, 1}, {1, 1, 1, 2}}, "Выигрывают нолики\rX: 0; 0: 1"},
      {{{0, 0, 1, 0}, {1, 1, 1, 0}, {2, 2, 1, 0}},
       {{0, 2, 0, 0}, {1, 2, 0, 0}, {2, 2, 0, 0}, {0, 2, 0, 1}, {0, 2, 0, 2}},
       "Ничья\rX: 2; 0: 2"},
  };
  for (const Case& c : cases) {
    // Marks are written straight into the cells, bypassing the moves, so the board must be emptied
    // here or marks from the previous case would be counted again.
    game::ResetBoard(state);
    for (const Cell& x : c.crosses) {
      state.At(x) = game::Cross;
    }
    for (const Cell& o : c.noughts) {
      state.At(o) = game::Nought;
    }
    ui.messages.clear();
    program->KeyDown(shell::KeyF9, false);
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].kind, shell::MsgKind::Information);
    EXPECT_EQ(ui.messages[0].text, c.text);
    // The report also leaves its fresh count in the state, since the text rebuilt from the two
    // scores must match the one shown.
    EXPECT_EQ(shell::ScoreReportText(state.CrossScore, state.NoughtScore), c.text);
  }
}

TEST_F(MainWindow, OneStatusChangePerMove) {
  Play(1, 1, 1, 1);  // the nought and the computer's cross
  // One text for each of the two marks placed; the first is checked because it falls between them,
  // with one move made and the crosses to play.
  ASSERT_EQ(ui.statusTexts.size(), 2u);
  EXPECT_EQ(ui.statusTexts[0],
            "Ход крестиков. Сделано ходов: 1. Диагонали крестиков: 0. Диагонали ноликов: 0");
}

TEST_F(MainWindow, FunctionKeysReachTheirCommands) {
  program->KeyDown(shell::KeyF1, false);
  EXPECT_EQ(ui.helpShown, 1);
  program->Run(shell::Command::About);
  EXPECT_EQ(ui.aboutShown, 1);
  program->KeyDown(shell::KeyF5, false);
  EXPECT_EQ(ui.windowRepaints, 1);
  // The settings file is in place before F7 is pressed; the check for no messages below covers the
  // opening of the settings as well.
  testing_support::WriteFile(shell::SettingsFileName, testing_support::SettingsFile({1, 0, 0}));
  program->KeyDown(shell::KeyF7, false);
  EXPECT_TRUE(ui.settingsVisible);
  // These keys must pass without effect; Escape has a meaning while closed lines are displayed,
  // but starts nothing from the main window.
  const int32_t keysWithoutCommand[] = {0x71 /* F2 */, 0x41 /* A */, shell::KeyEscape};
  for (const int32_t key : keysWithoutCommand) {
    program->KeyDown(key, false);
  }
  EXPECT_TRUE(ui.messages.empty());
  EXPECT_TRUE(ui.confirms.empty());
  EXPECT_TRUE(ui.popups.empty());
  EXPECT_EQ(ui.closeRequests, 0);
}

}  // namespace
