/*
 * Plays the game as a user does, with a mouse position, a click and a scripted choice from the
 * colour menu, and checks what follows in the game state, the status text, the message boxes and
 * the picture. The fixture's state is the live one that the program changes, and its ui records
 * each menu and message. Noughts begin; with ComputerOff set the sides alternate, otherwise a
 * cross answers within the same call, so a test for two players sets it before its first move.
 * Expected pictures come from drawing marks onto empty grids and comparing every pixel.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "game/count.h"
#include "shell/board_picture.h"
#include "tests/support.h"

namespace {

using game::Cell;
using game::Cross;
using game::Nought;
using testing_support::GameTest;
using testing_support::kRed;
using testing_support::kWhite;

class Moves : public GameTest {};

TEST_F(Moves, MouseMoveKeepsTheLastPosition) {
  // Positions outside the picture are stored as they come, without clamping to zero; the second
  // move replaces both coordinates of the first.
  program->MouseMove(17, 400);
  program->MouseMove(-3, 12);
  EXPECT_EQ(state.CursorX, -3);
  EXPECT_EQ(state.CursorY, 12);
}

TEST_F(Moves, ClickWithoutMouseMovementUsesTheOriginAndIsIgnored) {
  // A click carries no position of its own and uses the one that the last mouse move stored, which
  // here is still the initial one.
  program->Click();
  EXPECT_TRUE(ui.popups.empty());
}

TEST_F(Moves, MissesChangeNothingAndStillApplyPendingSettings) {
  // Some of these points miss by a pixel: (44, 388) lies just below (44, 387), which the next test
  // finds in column 0, row 2.
  const std::pair<int, int> misses[] = {{300, 30},  {300, 390}, {39, 250},  {40, 390},  {360, 390},
                                        {680, 390}, {300, 200}, {650, 200}, {950, 200}, {44, 388}};
  for (const auto& [x, y] : misses) {
    // Both fields are set again for every point, because the click before has already cleared the
    // pending flag and a wrong hit would have changed the cell.
    state.MarkCell = Cell{2, 2, 2, 2};
    state.SettingsPending = 1;
    ClickAt(x, y);
    EXPECT_EQ(state.SettingsPending, 0) << x << "," << y;
    EXPECT_EQ(state.MarkCell, (Cell{2, 2, 2, 2})) << x << "," << y;
  }
  EXPECT_TRUE(ui.popups.empty());
}

TEST_F(Moves, HitsWriteTheDrawnCellAndOpenTheMenuAtTheCursor) {
  struct Hit {
    int x, y, col, row;
  };
  // A negative column marks a point that hits no cell; the loop passes over it. The last two
  // points are one pixel apart across a slanted line: y = 225 belongs to row 1 and y = 224 to row
  // 0.
  const Hit hits[] = {{300, 31, -1, -1}, {44, 387, 0, 2}, {100, 225, 0, 1}, {100, 224, 0, 0}};
  // A colour other than 0 is set first, so that the comparisons below would notice a click that
  // resets it.
  state.MarkCell.Colour = 2;
  ui.cursor = {640, 480};
  ClickAt(300, 31);  // y = 31 is tested on, but x = 300 is in the gap
  EXPECT_TRUE(ui.popups.empty());
  for (const Hit& h : hits) {
    if (h.col < 0) {
      continue;
    }
    ClickAt(h.x, h.y);
    EXPECT_EQ(state.MarkCell, (Cell{h.col, h.row, 0, 2})) << "Colour is left alone";
  }
  ClickAt(919, 389 - 180);  // right column of layer 2, just above slanted line 3
  EXPECT_EQ(state.MarkCell.Layer, 2);
  EXPECT_EQ(state.MarkCell.Col, 2);
  // Three hits from the loop and the click on layer 2 make four menus; the click in the gap opened
  // none.
  ASSERT_EQ(ui.popups.size(), 4u);
  const std::vector<std::string> captions = {
      ui.popups[0].items[0].caption, ui.popups[0].items[1].caption, ui.popups[0].items[2].caption};
  EXPECT_EQ(captions, (std::vector<std::string>{"Красный", "Зелёный", "Синий"}));
  EXPECT_EQ(ui.popups[0].at, (shell::Point{640, 480}));
  EXPECT_EQ(state.MoveCount, 0) << "dismissing the menu places nothing";
}

TEST_F(Moves, TakenColoursAreDisabledOnlyWhileTheMenuIsOpen) {
  state.InUse.ComputerOff = 1;
  Play(1, 1, 1, 1);  // green nought
  Play(1, 1, 1, 2);  // blue cross
  const testing_support::PicturePoint p = testing_support::CellCentre(1, 1, 1);
  ClickAt(p.x, p.y);  // dismissed
  // Each Play opens a menu too, so the two moves and the dismissed click make three.
  ASSERT_EQ(ui.popups.size(), 3u);
  // The items stand in colour order, red, green, blue; green and blue were taken by the two moves
  // above.
  EXPECT_EQ(ui.popups[2].enabled, (std::vector<bool>{true, false, false}));
  Play(1, 1, 1, 0);  // red nought: the drawn cell is full
  // The script now picks the first item although it is disabled, so the count of 3 below shows
  // that such a choice places nothing.
  ui.popupChoices = {0};
  ClickAt(p.x, p.y);
  EXPECT_EQ(ui.popups.back().enabled, (std::vector<bool>{false, false, false}));
  EXPECT_EQ(state.MoveCount, 3) << "a disabled colour cannot be chosen";
  // Going 80 left and 60 down follows the slant of the grid lines, so the point stays in row 1 and
  // lands in the next column to the left.
  ClickAt(p.x - 80, p.y + 60);  // the next cell has every colour free again
  EXPECT_EQ(ui.popups.back().enabled, (std::vector<bool>{true, true, true}));
}

TEST_F(Moves, FirstRedNoughtWithTheComputerOff) {
  state.InUse.ComputerOff = 1;
  Play(0, 0, 0, 0);
  EXPECT_EQ(state.At({0, 0, 0, 0}), Nought);
  EXPECT_EQ(state.SideToMove, Cross);
  EXPECT_EQ(state.MoveCount, 1);
  EXPECT_EQ(Status(),
            "Ход крестиков. Сделано ходов: 1. Диагонали крестиков: 0. Диагонали ноликов: 0");
  // The nought fills its box (43, 237)-(60, 257), right and bottom edges excluded, with a
  // red outline three pixels wide around a white inside.
  const shell::Pixmap& image = Picture();
  EXPECT_EQ(image.Pixel(51, 247), kWhite);
  EXPECT_EQ(image.Pixel(43, 247), kRed);
  EXPECT_EQ(image.Pixel(51, 237), kRed);
  EXPECT_EQ(image.Pixel(59, 247), kRed);
  EXPECT_EQ(image.Pixel(51, 256), kRed);
  EXPECT_EQ(image.Pixel(61, 247), kWhite);
  EXPECT_EQ(image.Pixel(51, 258), kWhite);
  // The placement's drawing leaves the pen 1 wide in the mark's colour.
  shell::Pixmap expected = testing_support::EmptyGridsPicture();
  shell::Canvas canvas(expected);
  // The same drawing routine on an empty grid gives the reference, so the comparison finds any
  // stray pixel anywhere, not only at the points probed above.
  shell::DrawPlacedMark(canvas, Cell{0, 0, 0, 0}, Nought);
  EXPECT_EQ(canvas.PenWidth(), 1);
  EXPECT_EQ(canvas.PenColor(), shell::clRed);
  EXPECT_EQ(image, expected) << "the mark and nothing else";
}

TEST_F(Moves, TheComputerAnswersAtOnce) {
  Play(1, 1, 1, 1);
  // One Play makes two moves, the user's nought and the computer's cross, and the turn is back
  // with the noughts when it returns.
  EXPECT_EQ(state.MoveCount, 2);
  EXPECT_EQ(state.At({2, 2, 2, 2}), Cross);
  EXPECT_EQ(state.SideToMove, Nought);
  EXPECT_FALSE(program->ComputerAnswering());
  EXPECT_EQ(Status(),
            "Ход ноликов. Сделано ходов: 2. Диагонали крестиков: 0. Диагонали ноликов: 0");
  shell::Pixmap expected = testing_support::EmptyGridsPicture();
  shell::Canvas canvas(expected);
  shell::DrawMark(canvas, Cell{1, 1, 1, 1}, Nought);
  shell::DrawMark(canvas, Cell{2, 2, 2, 2}, Cross);
  EXPECT_EQ(Picture(), expected);
}

TEST_F(Moves, ThreeColoursInOneCellScoreANoughtPoint) {
  state.InUse.ComputerOff = 1;
  // Moves 1, 3 and 5 are the noughts and put all three colours into cell (2, 0, 1); the crosses of
  // moves 2 and 4 go to layer 0, out of the way.
  Play(2, 0, 1, 0);
  Play(0, 0, 0, 0);
  Play(2, 0, 1, 1);
  Play(0, 1, 0, 0);
  Play(2, 0, 1, 2);
  EXPECT_EQ(state.NoughtScore, 1);
  EXPECT_EQ(Status(),
            "Ход крестиков. Сделано ходов: 5. Диагонали крестиков: 0. Диагонали ноликов: 1");
}

// Every cell in scan order, as a user would pick them.
std::vector<Cell> AllCells() {
  std::vector<Cell> cells;
  // The index order matters to the tests below: when these cells are played in turn, even indexes
  // get noughts and odd ones crosses.
  for (int i = 0; i < game::CellCount; ++i) {
    cells.push_back(game::CellAt(i));
  }
  return cells;
}

TEST_F(Moves, TwoPlayersFillTheBoardWithoutAnEndMessage) {
  state.InUse.ComputerOff = 1;
  int n = 0;
  for (const Cell& c : AllCells()) {
    Play(c.Col, c.Row, c.Layer, c.Colour);
    ++n;
    ASSERT_EQ(state.MoveCount, n);
    // Noughts begin, so after an even number of moves it is their turn again; after move 81 it is
    // the crosses' turn.
    ASSERT_EQ(state.SideToMove, n % 2 == 0 ? Nought : Cross);
  }
  EXPECT_TRUE(ui.messages.empty());
  EXPECT_EQ(state.MoveCount, 81);
  const std::string status = Status();
  ui.popupChoices = {0};
  // A further click on a full board opens the menu with every colour disabled, and the scripted
  // choice must change neither the count nor the status.
  Play(0, 0, 0, 1);
  EXPECT_EQ(ui.popups.back().enabled, (std::vector<bool>{false, false, false}));
  EXPECT_EQ(state.MoveCount, 81);
  EXPECT_EQ(Status(), status);
}

// Plays the user's noughts into the first Empty cells of the scan until the board is full.
void PlayAgainstTheComputer(const game::GameState& state,
                            const std::function<void(int, int, int, int)>& play) {
  // The state must be the live game's and not a copy, since the loop waits for its MoveCount to
  // grow. The guard ends the loop after 81 rounds even if a play places nothing.
  for (int guard = 0; guard < 81 && state.MoveCount < 81; ++guard) {
    // Every round scans from the start again, because the computer may have answered in any cell,
    // including the next one in order.
    for (int i = 0; i < game::CellCount; ++i) {
      if (state.Board[i] == game::Empty) {
        const Cell c = game::CellAt(i);
        play(c.Col, c.Row, c.Layer, c.Colour);
        break;
      }
    }
  }
}

TEST_F(Moves, TheUsersFortyFirstNoughtEndsTheGameAgainstTheComputer) {
  int32_t scoresAtEnd[2] = {-1, -1};
  game::GameState atMessage;
  // The state is copied while the message is being shown, so the scores at that moment can be
  // compared with those of the finished board.
  ui.onMessage = [&](const testing_support::ScriptedUi::Message&) { atMessage = state; };
  int noughts = 0;
  PlayAgainstTheComputer(state, [&](int c, int r, int l, int k) {
    Play(c, r, l, k);
    ++noughts;
    if (state.MoveCount == 81) {
      scoresAtEnd[0] = state.CrossScore;
      scoresAtEnd[1] = state.NoughtScore;
    }
  });
  // The user moves first and last: 41 noughts and 40 crosses fill the 81 cells.
  EXPECT_EQ(noughts, 41);
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].kind, shell::MsgKind::Information);
  EXPECT_EQ(ui.messages[0].text, shell::EndOfGameText(atMessage.CrossScore, atMessage.NoughtScore));
  // The verdict comes from the full board's count.
  game::GameState full = state;
  // The recount runs on a copy and leaves the live state as the game left it.
  game::CountLines(full, game::CountAfterMove);
  EXPECT_EQ(atMessage.CrossScore, full.CrossScore);
  EXPECT_EQ(atMessage.NoughtScore, full.NoughtScore);
  EXPECT_EQ(scoresAtEnd[0], full.CrossScore);
  EXPECT_EQ(state.MoveCount, 81);
  // Here the noughts stay on turn after move 81, unlike in the game of two players, where the turn
  // passes to the crosses.
  EXPECT_EQ(state.SideToMove, Nought);
  int crosses = 0;
  for (const int32_t cell : state.Board) {
    crosses += cell == Cross ? 1 : 0;
  }
  EXPECT_EQ(crosses, 40);
  EXPECT_EQ(Status(), "Ход ноликов. Сделано ходов: 81. Диагонали крестиков: " +
                          std::to_string(full.CrossScore) +
                          ". Диагонали ноликов: " + std::to_string(full.NoughtScore));
  // After the end every close goes without a question.
  EXPECT_TRUE(program->CloseQuery());
  EXPECT_TRUE(ui.confirms.empty());
}

TEST_F(Moves, EndOfGameVerdicts) {
  // The crosses' score comes first: 5 and 3 is a win for the crosses, 3 and 5 one for the noughts.
  EXPECT_EQ(shell::EndOfGameText(5, 3), "Игра закончена. Победили крестики.");
  EXPECT_EQ(shell::EndOfGameText(3, 5), "Игра закончена. Победили нолики.");
  EXPECT_EQ(shell::EndOfGameText(4, 4), "Игра закончена. Ничья.");
}

TEST_F(Moves, HandOverOnAFullBoardLeavesEveryCellAndThePicture) {
  // Two players fill all but one cell; the computer is switched on for the last nought.
  state.InUse.ComputerOff = 1;
  const std::vector<Cell> cells = AllCells();
  // The loop stops one cell short: 80 moves leave the noughts on turn and a single free cell.
  for (size_t i = 0; i + 1 < cells.size(); ++i) {
    Play(cells[i].Col, cells[i].Row, cells[i].Layer, cells[i].Colour);
  }
  ASSERT_EQ(state.MoveCount, 80);
  ASSERT_EQ(state.SideToMove, Nought);
  ASSERT_EQ(state.At({0, 0, 0, 0}), Nought);
  state.ComputerChoice = Cell{0, 0, 0, 0};  // a stale choice naming a nought
  state.InUse.ComputerOff = 0;
  const Cell last = cells.back();
  // This nought takes the last free cell with the computer switched on, so the computer is asked
  // to answer on a board without room.
  Play(last.Col, last.Row, last.Layer, last.Colour);
  game::GameState full = state;
  game::CountLines(full, game::CountAfterMove);
  EXPECT_EQ(state.At({0, 0, 0, 0}), Nought) << "the nought keeps its mark";
  shell::Pixmap expected = testing_support::EmptyGridsPicture();
  shell::Canvas canvas(expected);
  for (size_t i = 0; i < cells.size(); ++i) {
    // The marks alternated from the first move on, so the parity of the index tells which one each
    // cell must show.
    shell::DrawMark(canvas, cells[i], i % 2 == 0 ? Nought : Cross);
  }
  EXPECT_EQ(Picture(), expected) << "no cross drawn over the nought";
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].text, shell::EndOfGameText(full.CrossScore, full.NoughtScore));
  EXPECT_EQ(state.MoveCount, 81);
  EXPECT_EQ(Status(), "Ход ноликов. Сделано ходов: 81. Диагонали крестиков: " +
                          std::to_string(full.CrossScore) +
                          ". Диагонали ноликов: " + std::to_string(full.NoughtScore));
}

TEST_F(Moves, AFailureInsideAMoveReachesTheCaller) {
  // Every cell but the last is marked; the user's nought fills the board, and the end-of-game
  // box of the computer's hand-over fails.
  for (int i = 0; i + 1 < game::CellCount; ++i) {
    // The board is filled directly instead of by 80 moves; only the last cell stays free.
    state.Board[i] = i % 2 == 0 ? Nought : Cross;
  }
  state.MoveCount = 80;
  state.ComputerChoice = game::CellAt(1);
  ui.onMessage = [](const testing_support::ScriptedUi::Message&) {
    throw std::runtime_error("the box could not be shown");
  };
  // The third colour in the cell at (2, 2, 2) is the only one still free.
  ui.popupChoices = {2};
  const testing_support::PicturePoint p = testing_support::CellCentre(2, 2, 2);
  program->MouseMove(p.x, p.y);
  // The mouse move stands outside the check, so only the click can satisfy it; the exception
  // thrown in the message callback has to pass through the whole move without being swallowed.
  EXPECT_THROW(program->Click(), std::runtime_error);
}

}  // namespace
