// The program's behaviour, toolkit-free: the board picture and the placement of a mark, the
// commands, the keys, the confirmations and close rules, the settings' hand-over and the
// status text. A front end owns the windows, calls this object on their events and shows
// what it asks for through the Ui.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "game/game_state.h"
#include "shell/board_commands.h"
#include "shell/canvas.h"
#include "shell/commands.h"
#include "shell/settings.h"
#include "shell/ui.h"

namespace shell {

// The status text after a move or a new game: the side to move and the number of marks, then
// the two scores.
std::string StatusMoveText(int32_t sideToMove, int32_t moveCount);
std::string StatusScoresText(int32_t crossScore, int32_t noughtScore);

std::string EndOfGameText(int32_t crossScore, int32_t noughtScore);
// The score report's text for the scores as they stand.
std::string ScoreReportText(int32_t crossScore, int32_t noughtScore);

// A placed mark drawn into the picture (DrawMark), the pen left 1 wide as every painted mark
// leaves it.
void DrawPlacedMark(Canvas& canvas, const game::Cell& cell, int32_t side);

class Program final {
 public:
  // Draws the empty grids and resets the board, as the main window's creation does.
  Program(game::GameState& game, Ui& ui);
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;

  // The picture as the screen shows it, drawn at the scale set last (1 until then: pixels at
  // 96 dots per inch, what the hit test and the drawing's coordinates are in).
  const Pixmap& Picture() const { return picture_.Pixels(); }
  double Scale() const { return picture_.Scale(); }
  // The screen's scale (1 at 96 dots per inch, 1.5 at 144): the picture is drawn anew at it,
  // and the front end is told that the picture changed.
  void SetScale(double scale);
  // The rectangles of the picture's pixels that changed since the last call (all of them
  // after a change of the scale); the front end repaints only these.
  std::vector<layout::Rect> TakeChangedRects() { return picture_.TakeChanged(); }
  // The status text as it stands; empty until the first move or new game.
  const std::string& StatusText() const { return status_; }
  // Whether the mark being placed now is the computer's answer (true while its status text is
  // set).
  bool ComputerAnswering() const { return answering_; }
  game::GameState& Game() { return g_; }
  // The settings dialog's values accepted last in this run, which the next click takes over;
  // nothing before the first acceptance.
  const std::optional<game::Settings>& AcceptedSettings() const { return settings_.Accepted(); }
  // No settings file could be made at the start: the settings live in memory for the run, and
  // the dialog opens and takes them without a file.
  void KeepSettingsInMemory() { settings_.KeepInMemory(); }

  // Where the mouse was last over the picture: its point at 96 dots per inch (GameState's
  // CursorX and CursorY) and, when the front end gave it so, the pixel of the shown picture
  // under it and the scale that was shown at. A click picks the cell under that pixel's centre.
  struct Cursor {
    int32_t x = 0;
    int32_t y = 0;
    bool onScreen = false;
    int32_t screenX = 0;
    int32_t screenY = 0;
    double scale = 1;
  };
  Cursor MouseCursor() const;
  void SetMouseCursor(const Cursor& cursor);

  // Events of the main window. The mouse at a point of the picture at 96 dots per inch, or at
  // a pixel of the picture as shown at the scale set last.
  void MouseMove(int32_t x, int32_t y);
  void MouseMoveOnScreen(int32_t x, int32_t y);
  void Click();
  void KeyDown(int key, bool shift);
  void KeyUp(int key, bool shift);
  // Whether the main window may close now; asks the user while a game is in progress.
  bool CloseQuery();
  // The settings dialog's accept button, with what the dialog holds.
  void AcceptSettings(const SettingEntries& entries);

  // The commands, however they are given.
  void Run(Command command);
  void ClearGame();
  void ShowScore();
  void ShowClosedLines();
  void OpenSettings();
  // A command on the drawn cell (Colour ignored) that has the keyboard's focus, answered
  // through Ui::Tell. A second L or T on the same board goes on where the one before stopped.
  void RunOnCell(CellCommand command, const game::Cell& cell);

 private:
  // The settings accepted in the dialog come into use at the board's next click (or a mark
  // placed from the keyboard).
  void TakeAcceptedSettings();
  // The side to move's mark in a colour of the drawn cell, when that colour is free.
  void PlaceFromKeyboard(const game::Cell& cell, int32_t colour);
  // The next answer of a command told one item a press (L, T): the press before was the same
  // command on the same cell over the same board.
  bool GoesOn(CellCommand command, const game::Cell& cell);
  // A colour chosen in the colour menu for the cell in MarkCell: 1 red, 2 green, 3 blue.
  void ColourChosen(int32_t chosenColour);
  // The user's mark into MarkCell with the colour chosen, then, with the computer player on,
  // the computer's answer, or the end of the game when the user's mark filled the board.
  void PlaceMark();
  // The one path by which a mark enters the board, for the user and the computer alike: the
  // side to move into MarkCell, drawn, the turn passed, the move counted, the lines counted
  // and the status text set once.
  void PutMark();
  // The computer's answer to the user's mark: the side to move into the cell it chooses; when
  // no Empty cell is left, the turn goes back to the user and the end of the game is announced.
  void AnswerMove();
  // The status text after a move, from the move and a fresh count of the lines.
  void ShowMove();
  // From now on the main window closes without asking.
  void CloseWithoutAsking();
  // The empty grids and an empty board, as at the start and after a new game.
  void StartBoard();
  // Opens the colour menu at the mouse cursor for the drawn cell in MarkCell, with the
  // colours taken in that cell disabled.
  void OpenColourMenu();
  void OpenBoardMenu();
  void SetStatus(std::string text);

  game::GameState& g_;
  Ui& ui_;
  ScreenPicture picture_;
  // Reports every drawing to the picture, which draws it at its scale.
  Canvas canvas_;
  std::string status_;
  // The shown picture's pixel the mouse was last over, with its scale, while the last move
  // was given so.
  std::optional<Cursor> screenCursor_;
  SettingsForm settings_;
  bool answering_ = false;
  bool closeWithoutAsking_ = false;
  // The last mark of each side (noughts first), for M; none after a new game.
  std::array<std::optional<game::Cell>, 2> lastMark_;
  // Where an answer told one item a press stands: the command, its cell, the board it was told
  // of and the item told last (0 for the summary).
  struct Told {
    CellCommand command = CellCommand::State;
    game::Cell cell;
    std::array<int32_t, game::CellCount> board{};
    int item = 0;
  };
  std::optional<Told> told_;
};

}  // namespace shell
