// The board and every variable of a game in progress, in one record.
#pragma once

#include <cstdint>

namespace game {

// Cell values.
inline constexpr int32_t Cross = 1;
inline constexpr int32_t Nought = -1;
inline constexpr int32_t Empty = 0;

inline constexpr int32_t CellCount = 81;

// MoveCount on a full board.
inline constexpr int32_t FullBoardMoves = 81;

// Four coordinates of a cell, each 0..2.
struct Cell {
  int32_t Col = 0;
  int32_t Row = 0;
  int32_t Layer = 0;
  int32_t Colour = 0;  // 0 red, 1 green, 2 blue
  friend bool operator==(const Cell&, const Cell&) = default;
};

constexpr int32_t CellIndex(int32_t col, int32_t row, int32_t layer, int32_t colour) {
  return col * 27 + row * 9 + layer * 3 + colour;
}
constexpr int32_t CellIndex(const Cell& c) {
  return CellIndex(c.Col, c.Row, c.Layer, c.Colour);
}
constexpr Cell CellAt(int32_t index) {
  return Cell{index / 27, index / 9 % 3, index / 3 % 3, index % 3};
}

// Variables of the closed-line display.
struct WalkState {
  int32_t ShownSide = 0;         // Cross or Nought: the side whose closed lines are shown
  int32_t LineDir[3] = {};       // d1, d2, d3 of the combination in hand
  int32_t LineCentre[3] = {};    // c1, c2, c3 of the combination in hand
  int32_t LineStep = 0;          // 0..2
  int32_t WalkSum[4] = {};       // per orientation 1..4 (index 0..3)
  int32_t PaintCount[4] = {};    // per orientation 1..4 (index 0..3)
  int32_t HighlightPhase = 0;    // 0 emphasise, 1 erase, 2 redraw
  int32_t ShownOrientation = 0;  // 1..4
  Cell PaintCell;
};

// The settings in use. The shell describes each (its line in the settings file, its control in
// the settings dialog) in its table of settings.
struct Settings {
  int32_t DisplayDelay = 0;     // seconds for which the display holds each line; 0: until Escape
  int32_t ComputerOff = 0;      // not 0: the user places the marks of both sides
  int32_t AnyLineOnePoint = 0;  // not 0: every closed line scores one point
  friend bool operator==(const Settings&, const Settings&) = default;
};

struct GameState {
  int32_t SideToMove = 0;
  int32_t CursorX = 0;
  int32_t CursorY = 0;
  int32_t ChosenColour = 0;  // 1 red, 2 green, 3 blue
  Cell MarkCell;
  int32_t MoveCount = 0;  // marks placed since the last reset, 0..81
  int32_t Board[CellCount] = {};
  int32_t CrossScore = 0;
  int32_t NoughtScore = 0;
  int32_t CrossTwoLines = 0;
  int32_t CrossOneLines = 0;
  Cell ComputerChoice;
  int32_t MoveValues[CellCount] = {};
  int32_t ShiftHeld = 0;
  int32_t SettingsPending = 0;
  WalkState Walk;
  Settings InUse;

  int32_t& At(const Cell& c) { return Board[CellIndex(c)]; }
  int32_t At(const Cell& c) const { return Board[CellIndex(c)]; }
};

// Empties the board and gives the move to the noughts; the part of the main window's
// creation that concerns the game (the picture is drawn in between by the caller).
void ResetBoard(GameState& g);

}  // namespace game
