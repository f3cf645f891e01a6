/*
 * Carries out a placement: it stores and draws the mark, passes the turn, updates the counts and
 * the status bar, and may then let the computer reply. All game state lives in the GameState held
 * by reference, so the cell or the computer's choice must be set there before PlaceMark runs. The
 * status text is built in two steps, the second reading back what the first wrote.
 */
#include "view/board_view.h"

#include "game/count.h"
#include "platform/services.h"
#include "platform/sysutils.h"
#include "view/board_picture.h"

namespace view {

using game::GameState;
using platform::IntToStr;

void WriteStatusMove(platform::StatusBar& bar, int32_t sideToMove, int32_t moveCount) {
  const char* side =
      sideToMove == game::Cross ? "Ход крестиков. Сделано ходов: " : "Ход ноликов. Сделано ходов: ";
  bar.SetSimpleText(side + IntToStr(moveCount));
}

void AppendStatusScores(platform::StatusBar& bar, int32_t crossScore, int32_t noughtScore) {
  bar.SetSimpleText(bar.SimpleText() + ". Диагонали крестиков: " + IntToStr(crossScore) +
                    ". Диагонали ноликов: " + IntToStr(noughtScore));
}

std::string EndOfGameText(int32_t crossScore, int32_t noughtScore) {
  std::string verdict = "Ничья.";
  if (crossScore > noughtScore) {
    verdict = "Победили крестики.";
  } else if (crossScore < noughtScore) {
    verdict = "Победили нолики.";
  }
  return "Игра закончена. " + verdict;
}

BoardView::BoardView(GameState& game, platform::Image& image, platform::StatusBar& statusBar,
                     platform::PopupMenu& colourMenu)
    : g_(game), image_(image), statusBar_(statusBar), colourMenu_(colourMenu) {}

// The board has one entry per colour for a drawn cell, so several marks can share it; menu item c
// stands for Colour c.
void BoardView::OpenColourMenu() {
  for (int32_t c = 0; c <= 2; ++c) {
    if (g_.Board[game::CellIndex(g_.MarkCell.Col, g_.MarkCell.Row, g_.MarkCell.Layer, c)] !=
        game::Empty) {
      colourMenu_.SetEnabled(c, false);
    }
  }
  platform::Services& sys = platform::Sys();
  sys.Popup(colourMenu_, sys.CursorPos());
  for (int32_t c = 0; c <= 2; ++c) {
    colourMenu_.SetEnabled(c, true);
  }
}

void BoardView::PlaceMark() {
  if (g_.ComputerMoving == 1) {
    g_.MarkCell = g_.ComputerChoice;
  } else {
    // ChosenColour counts from 1 and Colour from 0: a choice of 1 gives 0, red.
    g_.MarkCell.Colour = g_.ChosenColour - 1;
  }
  // The computer hands over even when no Empty cell is left, to have the end of the game
  // announced; its choice then names a marked cell, which must keep its mark.
  const bool handOverOnFullBoard = g_.ComputerMoving == 1 && g_.At(g_.MarkCell) != game::Empty;
  if (!handOverOnFullBoard) {
    g_.At(g_.MarkCell) = g_.SideToMove;
    DrawMark(GetCanvas(), g_.MarkCell, g_.SideToMove);
  }
  g_.SideToMove = -g_.SideToMove;
  g_.MoveCount = g_.MoveCount + 1;
  // After 81 marks a further hand-over makes the count 82, which announces the end; the count then
  // returns to 81.
  if (g_.MoveCount == 82) {
    g_.MoveCount = 81;
    platform::Sys().MessageDlg(platform::MsgKind::Information,
                               EndOfGameText(g_.CrossScore, g_.NoughtScore));
  }
  WriteStatusMove(statusBar_, g_.SideToMove, g_.MoveCount);
  game::CountLines(g_, game::CountAfterMove);
  AppendStatusScores(statusBar_, g_.CrossScore, g_.NoughtScore);
  GetCanvas().SetPenWidth(1);
  // Only a user's placement starts a reply; one made with ComputerMoving at 1 must not start
  // another.
  if (g_.ComputerMoving == 0 && g_.ComputerOff == 0) {
    game::ComputerMove(g_, *this);
  }
  g_.ComputerMoving = 0;
}

}  // namespace view
