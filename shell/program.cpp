/*
 * Turns mouse, key and command events into changes of the shared GameState, drawing on the canvas
 * and requests to the Ui. A click stores the cell it hits in MarkCell, the colour menu supplies
 * the colour, and PutMark then writes the board, draws, passes the turn and refreshes the status;
 * a keyboard placement joins this path after the menu. With the computer player on, its answer
 * follows at once through the same PutMark. Settings accepted in the dialog wait in the form until
 * the next placement attempt. Answers told one item a press keep their position in told_.
 */
#include "shell/program.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "game/computer.h"
#include "game/count.h"
#include "os/files.h"
#include "shell/board_picture.h"
#include "shell/closed_lines.h"
#include "shell/convert.h"
#include "shell/keys.h"
#include "shell/language.h"
#include "shell/texts.h"

namespace shell {

using game::GameState;

std::string StatusMoveText(int32_t sideToMove, int32_t moveCount) {
  return (sideToMove == game::Cross ? Tr(texts::CrossesToMove) : Tr(texts::NoughtsToMove)) +
         IntToStr(moveCount);
}

std::string StatusScoresText(int32_t crossScore, int32_t noughtScore) {
  return Tr(texts::BeforeCrossScore) + IntToStr(crossScore) + Tr(texts::BeforeNoughtScore) +
         IntToStr(noughtScore);
}

std::string EndOfGameText(int32_t crossScore, int32_t noughtScore) {
  const char* verdict = Tr(texts::Draw);
  if (crossScore > noughtScore) {
    verdict = Tr(texts::CrossesWon);
  } else if (crossScore < noughtScore) {
    verdict = Tr(texts::NoughtsWon);
  }
  // Both parts are plain char pointers, which cannot be added, so the first becomes a string.
  // Scores of 5 and 3 give the crosses' verdict; equal scores keep the draw.
  return std::string(Tr(texts::GameOver)) + verdict;
}

std::string ScoreReportText(int32_t crossScore, int32_t noughtScore) {
  const char* leader = Tr(texts::ScoresEven);
  if (crossScore > noughtScore) {
    leader = Tr(texts::CrossesLead);
  } else if (crossScore < noughtScore) {
    leader = Tr(texts::NoughtsLead);
  }
  return leader + std::string(Tr(texts::ReportCrossScore)) + IntToStr(crossScore) +
         Tr(texts::ReportNoughtScore) + IntToStr(noughtScore);
}

void DrawPlacedMark(Canvas& canvas, const game::Cell& cell, int32_t side) {
  DrawMark(canvas, cell, side);
  canvas.SetPenWidth(1);
}

// The callbacks are set before StartBoard draws, or the first grids would never reach picture_.
// They capture this, so the object must stay where it was built.
Program::Program(GameState& game, Ui& ui)
    : g_(game), ui_(ui), picture_(PictureWidth, PictureHeight) {
  canvas_.SetOnChange([this] { ui_.PictureChanged(); });
  canvas_.SetCopy([this](const CanvasOp& op) { picture_.Add(op); });
  StartBoard();
}

void Program::SetScale(double scale) {
  // The comparison refuses zero, negative and NaN scales; the front end hears of a change only
  // when picture_ reports one.
  if (scale > 0 && picture_.SetScale(scale)) {
    ui_.PictureChanged();
  }
}

// Neither wipes old marks nor resets the scores, lastMark_ or the status; ClearGame does that
// around this call.
void Program::StartBoard() {
  g_.MoveCount = 0;
  DrawGrids(canvas_);
  game::ResetBoard(g_);
}

void Program::SetStatus(std::string text) {
  status_ = std::move(text);
  ui_.SetStatusText(status_);
}

void Program::MouseMove(int32_t x, int32_t y) {
  g_.CursorX = x;
  g_.CursorY = y;
  // Dropping the shown pixel makes the next click pick by CursorX and CursorY alone.
  screenCursor_.reset();
}

void Program::MouseMoveOnScreen(int32_t x, int32_t y) {
  const double s = picture_.Scale();
  MouseMove(layout::Unscaled(x, s), layout::Unscaled(y, s));
  // Set after MouseMove, which would clear it. The scale is kept with the pixel, so a click still
  // reads that pixel correctly if the picture is rescaled in between.
  screenCursor_ = Cursor{g_.CursorX, g_.CursorY, true, x, y, s};
}

Program::Cursor Program::MouseCursor() const {
  return screenCursor_ ? *screenCursor_ : Cursor{g_.CursorX, g_.CursorY};
}

void Program::SetMouseCursor(const Cursor& cursor) {
  // Sets the plain point and clears any shown pixel first, so a cursor without one leaves none
  // behind.
  MouseMove(cursor.x, cursor.y);
  if (cursor.onScreen) {
    screenCursor_ = cursor;
  }
}

// OpenSettings sets SettingsPending as it shows the dialog. The first click or keyboard placement
// afterwards clears it, and later ones leave InUse alone until the dialog is opened again.
void Program::TakeAcceptedSettings() {
  if (g_.SettingsPending == 1) {
    // Before any acceptance in this run the settings in use stay as they are.
    if (settings_.Accepted()) {
      g_.InUse = *settings_.Accepted();
    }
    g_.SettingsPending = 0;
  }
}

void Program::Click() {
  TakeAcceptedSettings();
  const std::optional<game::Cell> cell =
      screenCursor_
          ? PickShownCell(screenCursor_->screenX, screenCursor_->screenY, screenCursor_->scale)
          : PickCell(g_.CursorX, g_.CursorY);
  if (!cell) {
    return;  // a click that hits no cell is ignored
  }
  // Colour is not set here: it keeps its old value until PlaceMark fills it in from the menu's
  // choice.
  g_.MarkCell.Layer = cell->Layer;
  g_.MarkCell.Col = cell->Col;
  g_.MarkCell.Row = cell->Row;
  OpenColourMenu();
}

void Program::OpenColourMenu() {
  std::vector<MenuItem> items;
  for (int32_t c = 0; c <= 2; ++c) {
    const bool free =
        g_.Board[game::CellIndex(g_.MarkCell.Col, g_.MarkCell.Row, g_.MarkCell.Layer, c)] ==
        game::Empty;
    items.push_back({Tr(texts::ColourCaptions[c]), free});
  }
  const int chosen = ui_.Popup(items, ui_.CursorPos());
  // PutMark overwrites without looking, so a taken colour must be stopped here. A result outside 0
  // to 2 places nothing.
  if (chosen >= 0 && chosen <= 2 && items[chosen].enabled) {
    ColourChosen(chosen + 1);
  }
}

void Program::ColourChosen(int32_t chosenColour) {
  g_.ChosenColour = chosenColour;
  PlaceMark();
}

void Program::PlaceMark() {
  // ChosenColour counts from 1 and the board's colours from 0: menu item 2 becomes ChosenColour 3
  // and then Colour 2 again.
  g_.MarkCell.Colour = g_.ChosenColour - 1;
  PutMark();
  if (g_.InUse.ComputerOff == 0) {
    AnswerMove();
  }
}

void Program::PutMark() {
  // The cell must be free; the callers see to that. Storing, remembering and drawing the mark all
  // read SideToMove, so they come before the turn passes, while ShowMove comes after it to name
  // the next side.
  g_.At(g_.MarkCell) = g_.SideToMove;
  lastMark_[g_.SideToMove == game::Nought ? 0 : 1] = g_.MarkCell;
  DrawPlacedMark(canvas_, g_.MarkCell, g_.SideToMove);
  // Negation passes the turn, which needs the two sides to be opposite values.
  g_.SideToMove = -g_.SideToMove;
  g_.MoveCount = g_.MoveCount + 1;
  ShowMove();
}

void Program::AnswerMove() {
  const std::optional<game::Cell> choice = game::ComputerMove(g_);
  if (!choice) {
    // The user's mark filled the board: the turn goes back to the user, and the box tells
    // the verdict of the full board's count.
    g_.SideToMove = -g_.SideToMove;
    ui_.MessageDlg(MsgKind::Information, EndOfGameText(g_.CrossScore, g_.NoughtScore));
    ShowMove();
    return;
  }
  g_.MarkCell = *choice;
  // Set around the whole of PutMark, so that a front end asking ComputerAnswering from within its
  // status or picture callback gets true. An exception clears it as well, or the user's next mark
  // would pass for an answer.
  answering_ = true;
  try {
    PutMark();
  } catch (...) {
    answering_ = false;
    throw;
  }
  answering_ = false;
}

void Program::ShowMove() {
  // The count comes first because the text below reads the scores from g_.
  game::CountLines(g_, game::CountAfterMove);
  SetStatus(StatusMoveText(g_.SideToMove, g_.MoveCount) +
            StatusScoresText(g_.CrossScore, g_.NoughtScore));
}

void Program::CloseWithoutAsking() {
  // Nothing sets this back, not even a new game.
  closeWithoutAsking_ = true;
}

bool Program::CloseQuery() {
  // A close goes without asking only while Shift is really down: a release of Shift that
  // went to another window leaves ShiftHeld set.
  if (g_.ShiftHeld == 1 && ui_.KeyDown(KeyShift)) {
    CloseWithoutAsking();
  }
  // A full board has no game left to lose, so it closes without the question.
  if (closeWithoutAsking_ || g_.MoveCount >= game::FullBoardMoves) {
    return true;
  }
  return ui_.ConfirmBox(Tr(texts::CloseQuestion), Tr(texts::CloseCaption));
}

void Program::KeyDown(int key, bool shift) {
  // Only sets the flag; clearing is left to KeyUp, which does so on the release of any key once
  // Shift is up.
  if (shift) {
    g_.ShiftHeld = 1;
  }
  if (key == KeyF10 && shift) {
    // Done before the key's command runs, so a close that follows from it already finds the flag
    // set.
    CloseWithoutAsking();
  }
  Command command{};
  if (CommandOfKey(key, command)) {
    Run(command);
  }
}

void Program::KeyUp(int /*key*/, bool shift) {
  if (!shift) {
    g_.ShiftHeld = 0;
  }
}

void Program::Run(Command command) {
  switch (command) {
    case Command::NewGame:
      ClearGame();
      break;
    case Command::ShowLines:
      ShowClosedLines();
      break;
    case Command::Settings:
      OpenSettings();
      break;
    case Command::Close:
      ui_.CloseMainWindow();
      break;
    case Command::Help:
      ui_.ShowHelp();
      break;
    case Command::About:
      ui_.ShowAbout();
      break;
    case Command::Score:
      ShowScore();
      break;
    case Command::Repaint:
      ui_.RepaintWindow();
      break;
    case Command::BoardMenu:
      OpenBoardMenu();
      break;
  }
}

void Program::OpenBoardMenu() {
  const std::vector<MenuItem> items = {{Tr(TextOf(Command::Score).caption), true},
                                       {Tr(texts::BoardMenuNewGame), true},
                                       {Tr(TextOf(Command::Close).caption), true}};
  // Must match the order of items: a choice of 1 is the new game in both. A new entry also needs
  // the bound below raised.
  const Command commands[] = {Command::Score, Command::NewGame, Command::Close};
  const int chosen = ui_.Popup(items, ui_.CursorPos());
  if (chosen >= 0 && chosen <= 2) {
    Run(commands[chosen]);
  }
}

void Program::ClearGame() {
  if (!ui_.ConfirmBox(Tr(texts::NewGameQuestion), Tr(texts::NewGameCaption))) {
    return;
  }
  // The wipe precedes StartBoard, whose grids it would otherwise erase.
  canvas_.FillRect(0, 0, WipeExtent, WipeExtent);
  StartBoard();
  // Otherwise the last-move command would focus and report a mark from the cleared board.
  lastMark_ = {};
  // No lines are counted on this path, so the scores are zeroed by hand before the status text
  // reads them.
  g_.CrossScore = 0;
  g_.NoughtScore = 0;
  g_.MoveCount = 0;
  SetStatus(StatusMoveText(game::Nought, g_.MoveCount) +
            StatusScoresText(g_.CrossScore, g_.NoughtScore));
}

void Program::ShowScore() {
  game::CountLines(g_, game::CountReport);
  ui_.MessageDlg(MsgKind::Information, ScoreReportText(g_.CrossScore, g_.NoughtScore));
}

void Program::ShowClosedLines() {
  // The qualifier is needed: inside the class the bare name finds this member, which takes no
  // arguments.
  shell::ShowClosedLines(g_, canvas_, ui_);
}

void Program::OpenSettings() {
  if (!settings_.InMemory() && !os::FileExists(SettingsFileName)) {
    ui_.SetCommandEnabled(Command::Settings, false);
    ui_.MessageDlg(MsgKind::Warning, Tr(texts::SettingsMissing));
    // Comes before the close request, so that CloseQuery lets the window go without a question.
    CloseWithoutAsking();
    ui_.CloseMainWindow();
    return;
  }
  g_.SettingsPending = 1;
  ui_.ShowSettings(g_.InUse);
}

void Program::AcceptSettings(const SettingEntries& entries) {
  // A false result does not mean that nothing was stored: when only the write was skipped or
  // failed, the form already holds the new values although the dialog stays open.
  if (settings_.Accept(ui_, entries)) {
    ui_.HideSettings();
  }
}

void Program::PlaceFromKeyboard(const game::Cell& cell, int32_t colour) {
  TakeAcceptedSettings();
  // Takes the place of the menu's disabled items. The colour counts from 0 here, hence the 1 added
  // for ColourChosen below.
  if (g_.Board[game::CellIndex(cell.Col, cell.Row, cell.Layer, colour)] != game::Empty) {
    ui_.Tell(Tr(texts::ColourCaptions[colour]) + std::string(Tr(texts::ColourTaken)));
    return;
  }
  g_.MarkCell = game::Cell{cell.Col, cell.Row, cell.Layer, 0};
  ColourChosen(colour + 1);
}

bool Program::GoesOn(CellCommand command, const game::Cell& cell) {
  // The cell counts only for Lines. Threats concern the whole board, and telling one moves the
  // focus, so the next press usually comes from another cell and must still go on.
  const bool same = told_ && told_->command == command &&
                    (command != CellCommand::Lines ||
                     (told_->cell.Col == cell.Col && told_->cell.Row == cell.Row &&
                      told_->cell.Layer == cell.Layer)) &&
                    std::equal(told_->board.begin(), told_->board.end(), std::begin(g_.Board));
  if (!same) {
    // A new start stands at item 0 with a copy of the board. Either way told_ holds a value on
    // return, which the callers rely on when they read its item.
    told_ = Told{command, cell, {}, 0};
    std::copy(std::begin(g_.Board), std::end(g_.Board), told_->board.begin());
  }
  return same;
}

void Program::RunOnCell(CellCommand command, const game::Cell& cell) {
  switch (command) {
    case CellCommand::PlaceRed:
    case CellCommand::PlaceGreen:
    case CellCommand::PlaceBlue:
      told_.reset();
      PlaceFromKeyboard(
          cell, static_cast<int32_t>(command) - static_cast<int32_t>(CellCommand::PlaceRed));
      return;
    case CellCommand::Lines: {
      const std::vector<CellLine> lines = LinesThroughDrawnCell(g_, cell);
      const auto count = static_cast<int>(lines.size());
      if (!GoesOn(command, cell) || told_->item >= count) {
        told_->item = 0;
        ui_.Tell(LinesSummaryText(g_, cell));
        return;
      }
      ++told_->item;
      ui_.Tell(CellLineText(g_, lines[static_cast<size_t>(told_->item - 1)], told_->item, count));
      return;
    }
    case CellCommand::Threats: {
      const std::vector<Threat> threats = Threats(g_);
      const auto count = static_cast<int>(threats.size());
      // With two threats the presses tell the first, the second, that there are no more, then the
      // first again.
      if (GoesOn(command, cell) && told_->item >= count) {
        told_->item = 0;
        ui_.Tell(count == 0 ? Tr(texts::NoThreats) : Tr(texts::NoMoreThreats));
        return;
      }
      // Reached on a first press with no threats; without it the index below would read an empty
      // list.
      if (count == 0) {
        told_->item = 0;
        ui_.Tell(Tr(texts::NoThreats));
        return;
      }
      // The focus goes to the free cell that would close the threat, where a digit takes it.
      const Threat& threat = threats[static_cast<size_t>(told_->item)];
      ++told_->item;
      ui_.FocusCell(game::CellAt(threat.freeCell));
      ui_.Tell(told_->item == 1 ? FirstThreatText(threats)
                                : ThreatText(threat, told_->item, count));
      return;
    }
    case CellCommand::LastMove: {
      // The side not to move is the one that marked last; the index below follows PutMark's order,
      // noughts at 0.
      const int32_t side = -g_.SideToMove;
      const std::optional<game::Cell>& mark = lastMark_[side == game::Nought ? 0 : 1];
      // The focus first: the news then follows what the screen reader says of the cell.
      if (mark) {
        ui_.FocusCell(*mark);
      }
      ui_.Tell(LastMoveText(side, mark));
      return;
    }
    case CellCommand::State:
      ui_.Tell(GameStateText(g_));
      return;
    case CellCommand::Grid:
      ui_.Tell(GridText(g_, cell.Layer));
      return;
  }
}

}  // namespace shell
