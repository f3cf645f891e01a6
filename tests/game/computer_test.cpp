/*
 * Checks the computer's answer on boards built by hand, where values and ties can be worked out on
 * paper. A board is reset, given its marks and, unless it is full, counted before ComputerMove
 * runs. The tests then read the returned cell together with the MoveValues and ComputerChoice left
 * in the state. A value is 400 per point gained, 20 per CrossTwoLines and 1 per CrossOneLines. The
 * choice starts at the last Empty cell and moves only to a strictly greater value, which decides
 * the ties below.
 */
#include "game/computer.h"

#include <gtest/gtest.h>

#include <optional>

#include "game/count.h"
#include "game/game_state.h"

namespace {

using game::Cell;
using game::CellIndex;
using game::Cross;
using game::GameState;
using game::Nought;

// The board after the user's first nought, counted as the placement counts it.
GameState AfterNought(const Cell& nought) {
  GameState g;
  game::ResetBoard(g);
  g.At(nought) = Nought;
  // Values measure the rise over the stored CrossScore, so the scores must describe this board
  // before ComputerMove runs.
  game::CountLines(g, game::CountAfterMove);
  return g;
}

TEST(ComputerMove, AnswersACentreNoughtWithTheLastCornerOfTheScan) {
  GameState g = AfterNought({1, 1, 1, 1});
  const std::optional<Cell> choice = game::ComputerMove(g);
  int best = 0;
  for (const int32_t v : g.MoveValues) {
    best = std::max(best, v);
  }
  // A lone Cross in a corner tallies 32 open lines, counted per axis; the four-axis diagonal
  // through the centre is blocked, so 32 - 4 = 28.
  EXPECT_EQ(best, 28);
  int corners = 0;
  for (int i = 0; i < game::CellCount; ++i) {
    const Cell c = game::CellAt(i);
    const bool corner = c.Col != 1 && c.Row != 1 && c.Layer != 1 && c.Colour != 1;
    if (corner) {
      ++corners;
      EXPECT_EQ(g.MoveValues[i], 28) << i;
    } else {
      EXPECT_LT(g.MoveValues[i], 28) << i;
    }
  }
  EXPECT_EQ(corners, 16);
  EXPECT_EQ(choice, (Cell{2, 2, 2, 2}));
  EXPECT_EQ(g.ComputerChoice, (Cell{2, 2, 2, 2}));
}

TEST(ComputerMove, AnswersACornerNoughtWithTheCentre) {
  GameState g = AfterNought({0, 0, 0, 0});
  const std::optional<Cell> choice = game::ComputerMove(g);
  // The centre tallies 108 on an empty board, and the blocked four-axis diagonal takes 4 away.
  EXPECT_EQ(g.MoveValues[CellIndex(1, 1, 1, 1)], 104);
  EXPECT_EQ(choice, (Cell{1, 1, 1, 1}));
}

TEST(ComputerMove, EqualValuesKeepTheLastEmptyCell) {
  GameState g;
  game::ResetBoard(g);
  for (int32_t& cell : g.Board) {
    cell = Nought;
  }
  g.Board[10] = game::Empty;
  g.Board[20] = game::Empty;
  game::CountLines(g, game::CountAfterMove);
  const std::optional<Cell> choice = game::ComputerMove(g);
  ASSERT_EQ(g.MoveValues[10], g.MoveValues[20]);
  ASSERT_TRUE(choice);
  EXPECT_EQ(CellIndex(*choice), 20);
}

TEST(ComputerMove, BestCellsWithoutTheLastEmptyCellGoToTheLowestIndex) {
  // Noughts at the centre and at (1,1,1,2): eight cells share the best value, and the last
  // Empty cell of the scan, (2,2,2,2), is not among them, so the first best cell wins.
  GameState g = AfterNought({1, 1, 1, 1});
  g.At({1, 1, 1, 2}) = Nought;
  game::CountLines(g, game::CountAfterMove);
  const std::optional<Cell> choice = game::ComputerMove(g);
  int best = -1;
  int lowestBest = -1;
  int bestCount = 0;
  for (int i = 0; i < game::CellCount; ++i) {
    if (g.MoveValues[i] > best) {
      best = g.MoveValues[i];
      lowestBest = i;
      bestCount = 1;
    } else if (g.MoveValues[i] == best) {
      ++bestCount;
    }
  }
  // The Nought at (1,1,1,2) also blocks a three-axis line through (2,2,2,2), leaving 28 - 3 = 25,
  // while the eight corners with Colour 0 keep 28.
  ASSERT_LT(g.MoveValues[CellIndex(2, 2, 2, 2)], best);
  EXPECT_EQ(bestCount, 8);
  EXPECT_EQ(lowestBest, 0);
  EXPECT_EQ(choice, (Cell{0, 0, 0, 0}));
}

TEST(ComputerMove, MarksOccupiedCellsAndRestoresTheScores) {
  GameState g;
  game::ResetBoard(g);
  // Crosses that a probe can complete, so the probes raise CrossScore for a moment.
  g.At({0, 0, 0, 0}) = Cross;
  g.At({1, 0, 0, 0}) = Cross;
  g.At({0, 1, 1, 1}) = Nought;
  g.At({1, 1, 1, 1}) = Nought;
  g.At({2, 1, 1, 1}) = Nought;
  game::CountLines(g, game::CountAfterMove);
  ASSERT_EQ(g.NoughtScore, 1);
  int32_t before[game::CellCount];
  std::copy(std::begin(g.Board), std::end(g.Board), before);
  const std::optional<Cell> choice = game::ComputerMove(g);
  for (int i = 0; i < game::CellCount; ++i) {
    // Checks both directions: an occupied cell holds -1, and an Empty cell never does.
    EXPECT_EQ(g.MoveValues[i] == -1, before[i] != game::Empty) << i;
    EXPECT_EQ(g.Board[i], before[i]) << "probes write Empty back";
  }
  EXPECT_EQ(g.CrossScore, 0);
  EXPECT_EQ(g.NoughtScore, 1);
  EXPECT_EQ(choice, (Cell{2, 0, 0, 0})) << "closing the line is worth 400 a point";
  EXPECT_GE(g.MoveValues[CellIndex(2, 0, 0, 0)], 400);
}

TEST(ComputerMove, FullBoardGivesNoCellAndKeepsTheOldChoice) {
  GameState g;
  game::ResetBoard(g);
  for (int32_t& cell : g.Board) {
    cell = Nought;
  }
  // With no Empty cell nothing replaces this choice, and equal values of -1 cannot move it.
  g.ComputerChoice = Cell{1, 2, 0, 1};
  const std::optional<Cell> choice = game::ComputerMove(g);
  EXPECT_FALSE(choice);
  EXPECT_EQ(g.ComputerChoice, (Cell{1, 2, 0, 1}));
  for (const int32_t v : g.MoveValues) {
    EXPECT_EQ(v, -1);
  }
}

}  // namespace
