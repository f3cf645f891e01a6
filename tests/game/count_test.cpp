#include "game/count.h"

#include <gtest/gtest.h>

#include <array>
#include <random>
#include <vector>

#include "game/game_state.h"
#include "tests/game/oracle.h"

namespace {

using game::Cell;
using game::CellIndex;
using game::Cross;
using game::GameState;
using game::Nought;
using testing_support::OracleLine;

TEST(CellIndex, Values) {
  EXPECT_EQ(CellIndex(0, 0, 0, 0), 0);
  EXPECT_EQ(CellIndex(0, 0, 0, 2), 2);
  EXPECT_EQ(CellIndex(2, 0, 0, 0), 54);
  EXPECT_EQ(CellIndex(1, 1, 1, 1), 40);
  EXPECT_EQ(CellIndex(2, 2, 2, 2), 80);
  for (int i = 0; i < game::CellCount; ++i) {
    EXPECT_EQ(CellIndex(game::CellAt(i)), i);
  }
}

GameState Fresh() {
  GameState g;
  game::ResetBoard(g);
  return g;
}

struct WorkedLine {
  std::array<Cell, 3> cells;
  int pointsPerAxis;
};

void PrintTo(const WorkedLine& l, std::ostream* os) {
  for (const Cell& c : l.cells) {
    *os << c.Col << c.Row << c.Layer << c.Colour << " ";
  }
}

class WorkedTable : public ::testing::TestWithParam<WorkedLine> {};

TEST_P(WorkedTable, ScoresItsPointsForEitherSideUnderBothSettings) {
  const WorkedLine& line = GetParam();
  for (const int32_t side : {Cross, Nought}) {
    for (const int32_t anyLine : {0, 1}) {
      GameState g = Fresh();
      g.InUse.AnyLineOnePoint = anyLine;
      for (const Cell& c : line.cells) {
        g.At(c) = side;
      }
      game::CountLines(g, game::CountAfterMove);
      const int expected = anyLine == 0 ? line.pointsPerAxis : 1;
      EXPECT_EQ(side == Cross ? g.CrossScore : g.NoughtScore, expected)
          << "side " << side << " anyLine " << anyLine;
      EXPECT_EQ(side == Cross ? g.NoughtScore : g.CrossScore, 0);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Lines, WorkedTable,
    ::testing::Values(WorkedLine{{{{1, 1, 1, 0}, {1, 1, 1, 1}, {1, 1, 1, 2}}}, 1},
                      WorkedLine{{{{0, 2, 0, 0}, {1, 2, 0, 0}, {2, 2, 0, 0}}}, 1},
                      WorkedLine{{{{2, 0, 1, 1}, {2, 1, 1, 1}, {2, 2, 1, 1}}}, 1},
                      WorkedLine{{{{0, 1, 0, 2}, {0, 1, 1, 2}, {0, 1, 2, 2}}}, 1},
                      WorkedLine{{{{0, 0, 1, 0}, {1, 1, 1, 0}, {2, 2, 1, 0}}}, 2},
                      WorkedLine{{{{0, 0, 0, 2}, {1, 0, 0, 1}, {2, 0, 0, 0}}}, 2},
                      WorkedLine{{{{1, 1, 0, 0}, {1, 1, 1, 1}, {1, 1, 2, 2}}}, 2},
                      WorkedLine{{{{0, 0, 0, 1}, {1, 1, 1, 1}, {2, 2, 2, 1}}}, 3},
                      WorkedLine{{{{0, 0, 0, 0}, {1, 1, 1, 1}, {2, 2, 2, 2}}}, 4}));

struct TallyCase {
  std::vector<std::pair<Cell, int32_t>> marks;
  int cross, nought, two, one;  // with AnyLineOnePoint 0
};

void PrintTo(const TallyCase& c, std::ostream* os) {
  *os << c.marks.size() << " marks";
}

class Tallies : public ::testing::TestWithParam<TallyCase> {};

TEST_P(Tallies, PinTheOpenLineCounts) {
  const TallyCase& c = GetParam();
  for (const int32_t anyLine : {0, 1}) {
    GameState g = Fresh();
    g.InUse.AnyLineOnePoint = anyLine;
    for (const auto& [cell, side] : c.marks) {
      g.At(cell) = side;
    }
    game::CountLines(g, game::CountProbe);
    EXPECT_EQ(g.CrossTwoLines, c.two) << "anyLine " << anyLine;
    EXPECT_EQ(g.CrossOneLines, c.one) << "anyLine " << anyLine;
    if (anyLine == 0) {
      EXPECT_EQ(g.CrossScore, c.cross);
      EXPECT_EQ(g.NoughtScore, c.nought);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Boards, Tallies,
    ::testing::Values(
        TallyCase{{}, 0, 0, 0, 0}, TallyCase{{{{1, 1, 1, 1}, Cross}}, 0, 0, 0, 108},
        TallyCase{{{{0, 0, 0, 0}, Cross}}, 0, 0, 0, 32},
        TallyCase{{{{0, 0, 0, 0}, Cross}, {{1, 1, 1, 1}, Cross}}, 0, 0, 4, 132},
        TallyCase{
            {{{0, 0, 0, 0}, Cross}, {{1, 1, 1, 1}, Cross}, {{2, 2, 2, 2}, Nought}}, 0, 0, 0, 132}));

TEST(Count, AllCrossesScoreEveryLine) {
  GameState g = Fresh();
  for (int32_t& cell : g.Board) {
    cell = Cross;
  }
  game::CountLines(g, game::CountAfterMove);
  EXPECT_EQ(g.CrossScore, 500);
  g.InUse.AnyLineOnePoint = 7;  // any value but 0 means one point per line
  game::CountLines(g, game::CountAfterMove);
  EXPECT_EQ(g.CrossScore, 272);
  g.InUse.AnyLineOnePoint = 0;
  game::CountLines(g, game::CountAfterMove);
  EXPECT_EQ(g.CrossScore, 500) << "nothing remembers the previous rule";
}

TEST(CountOracle, LineCensus) {
  const std::vector<OracleLine>& lines = testing_support::OracleLines();
  int byAxes[5] = {};
  for (const OracleLine& l : lines) {
    ++byAxes[l.axes];
  }
  EXPECT_EQ(lines.size(), 272u);
  EXPECT_EQ(byAxes[1], 108);
  EXPECT_EQ(byAxes[2], 108);
  EXPECT_EQ(byAxes[3], 48);
  EXPECT_EQ(byAxes[4], 8);
}

TEST(CountOracle, AgreesOnSeededRandomBoards) {
  std::mt19937 rng(20261222);
  for (int round = 0; round < 4000; ++round) {
    GameState g = Fresh();
    // Vary the density so that both full and sparse boards occur.
    const int emptyWeight = static_cast<int>(rng() % 6);
    for (int32_t& cell : g.Board) {
      const int r = static_cast<int>(rng() % (2 + emptyWeight));
      cell = r == 0 ? Cross : (r == 1 ? Nought : game::Empty);
    }
    g.InUse.AnyLineOnePoint = round % 2;
    const testing_support::OracleCount want = testing_support::Recount(g, g.InUse.AnyLineOnePoint);
    const int cross = want.cross, nought = want.nought, two = want.two, one = want.one;
    game::CountLines(g, game::CountAfterMove);
    ASSERT_EQ(g.CrossScore, cross) << "round " << round;
    ASSERT_EQ(g.NoughtScore, nought) << "round " << round;
    ASSERT_EQ(g.CrossTwoLines, two) << "round " << round;
    ASSERT_EQ(g.CrossOneLines, one) << "round " << round;
  }
}

}  // namespace

namespace {

TEST(Count, DamagedCellValuesAreTakenAsTheyAre) {
  // A 2 and a 1 at the start of a Col line: the running sum reaches 3 after the second step
  // and stays 3 after the third, so the line scores twice.
  GameState g = Fresh();
  g.At({0, 0, 0, 0}) = 2;
  g.At({1, 0, 0, 0}) = Cross;
  game::CountLines(g, game::CountAfterMove);
  EXPECT_EQ(g.CrossScore, 2);
  EXPECT_EQ(g.NoughtScore, 0);
}

// One damaged cell of +3 or -3 on an empty board. Every line is walked from its cell whose
// coordinate along the orientation's axis is 0, and its running sum is tested after each of
// the three steps; so a line scores three points in an orientation when the bad cell is its
// first, two when it is its middle and one when it is its last cell. Through a corner run
// 15 lines, 32 times counted per axis, each starting at that corner in every orientation;
// through the middle cell run 40 lines, 108 times counted per axis, the middle second in each.
TEST(Count, ARunningSumOfThreeAtEachStepScores) {
  struct Case {
    Cell cell;
    int32_t value;
    int32_t anyLine;
    int32_t cross, nought;
  };
  const Case cases[] = {
      {{0, 0, 0, 0}, -3, 0, 0, 32 * 3},  // the first step too
      {{0, 0, 0, 0}, -3, 1, 0, 15 * 3},
      {{0, 0, 0, 0}, 3, 0, 32 * 3, 0},
      {{0, 0, 0, 0}, 3, 1, 15 * 3, 0},
      {{2, 2, 2, 2}, -3, 0, 0, 32},  // the last step only
      {{2, 2, 2, 2}, 3, 1, 15, 0},
      {{1, 1, 1, 1}, -3, 0, 0, 108 * 2},  // the second and third steps
      {{1, 1, 1, 1}, 3, 1, 40 * 2, 0},
  };
  for (const Case& c : cases) {
    GameState g = Fresh();
    g.InUse.AnyLineOnePoint = c.anyLine;
    g.At(c.cell) = c.value;
    game::CountLines(g, game::CountAfterMove);
    SCOPED_TRACE(testing::Message()
                 << c.value << " at (" << c.cell.Col << ", " << c.cell.Row << ", " << c.cell.Layer
                 << ", " << c.cell.Colour << "), one point a line: " << c.anyLine);
    EXPECT_EQ(g.CrossScore, c.cross);
    EXPECT_EQ(g.NoughtScore, c.nought);
    EXPECT_EQ(g.CrossTwoLines, 0);
    EXPECT_EQ(g.CrossOneLines, 0);
  }
}

}  // namespace
