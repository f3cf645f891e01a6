// The computer's valuation from the lines through each cell against a whole count of every
// try, and the line tables it rests on against the lines straight from their definition.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <numeric>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <type_traits>
#include <vector>

#include "game/computer.h"
#include "game/count.h"
#include "game/game_state.h"
#include "game/line_table.h"
#include "tests/game/oracle.h"

namespace {

using game::CellCount;
using game::GameState;

// The whole record is compared byte for byte, so that a stray write anywhere shows.
static_assert(std::has_unique_object_representations_v<GameState>);

bool SameRecord(const GameState& a, const GameState& b) {
  return std::memcmp(&a, &b, sizeof(GameState)) == 0;
}

// The move as the rule states it: a whole count of the board with a tentative Cross in each
// Empty cell in turn.
std::optional<game::Cell> MoveByWholeCounts(GameState& g) {
  const int32_t savedCross = g.CrossScore;
  const int32_t savedNought = g.NoughtScore;
  for (int32_t i = 0; i < CellCount; ++i) {
    if (g.Board[i] != game::Empty) {
      g.MoveValues[i] = -1;
      continue;
    }
    g.ComputerChoice = game::CellAt(i);
    g.Board[i] = game::Cross;
    game::CountLines(g, game::CountProbe);
    g.MoveValues[i] = (g.CrossScore - savedCross) * 400 + g.CrossTwoLines * 20 + g.CrossOneLines;
    g.Board[i] = game::Empty;
  }
  for (int32_t i = 0; i < CellCount; ++i) {
    if (g.MoveValues[game::CellIndex(g.ComputerChoice)] < g.MoveValues[i]) {
      g.ComputerChoice = game::CellAt(i);
    }
  }
  g.CrossScore = savedCross;
  g.NoughtScore = savedNought;
  if (g.At(g.ComputerChoice) != game::Empty) {
    return std::nullopt;
  }
  return g.ComputerChoice;
}

// Runs the computer's move and the whole-count move on copies of g and expects the same
// cell and the same record after it.
void ExpectSameMove(const GameState& g, const std::string& where) {
  GameState fast = g;
  GameState slow = g;
  const std::optional<game::Cell> fastChoice = game::ComputerMove(fast);
  const std::optional<game::Cell> slowChoice = MoveByWholeCounts(slow);
  ASSERT_EQ(fastChoice, slowChoice) << where;
  for (int i = 0; i < CellCount; ++i) {
    ASSERT_EQ(fast.MoveValues[i], slow.MoveValues[i]) << where << ", cell " << i;
  }
  ASSERT_EQ(fast.ComputerChoice, slow.ComputerChoice) << where;
  ASSERT_EQ(fast.CrossTwoLines, slow.CrossTwoLines) << where;
  ASSERT_EQ(fast.CrossOneLines, slow.CrossOneLines) << where;
  ASSERT_TRUE(SameRecord(fast, slow)) << where << ": record after the move";
}

TEST(ComputerValuation, AgreesWithAWholeCountOfEveryTryOnSeededRandomBoards) {
  for (uint32_t seed = 1; seed <= 20; ++seed) {
    std::mt19937 rng(seed);
    // From mostly noughts to mostly crosses, so that boards with many closed and nearly
    // closed lines of either side occur.
    const uint32_t crossShare = 1 + seed % 5;  // in sixths
    std::array<int32_t, CellCount> order{};
    std::iota(order.begin(), order.end(), 0);
    std::shuffle(order.begin(), order.end(), rng);
    for (const int32_t anyLine : {0, 1}) {
      for (int fill = 0; fill <= CellCount; ++fill) {
        GameState g;
        game::ResetBoard(g);
        for (int n = 0; n < fill; ++n) {
          g.Board[order[n]] = rng() % 6 < crossShare ? game::Cross : game::Nought;
        }
        g.InUse.AnyLineOnePoint = anyLine;
        game::CountLines(g, game::CountAfterMove);
        if (seed % 4 == 0) {
          // Scores and tallies that do not describe this board, as after a change of rule.
          g.CrossScore = static_cast<int32_t>(rng() % 50);
          g.NoughtScore = static_cast<int32_t>(rng() % 50);
          g.CrossTwoLines = static_cast<int32_t>(rng() % 500);
          g.CrossOneLines = static_cast<int32_t>(rng() % 500);
        }
        g.ComputerChoice = game::CellAt(static_cast<int32_t>(rng() % CellCount));  // stale
        for (int32_t& v : g.MoveValues) {
          v = static_cast<int32_t>(rng() % 1000);  // stale
        }
        ExpectSameMove(g, "seed " + std::to_string(seed) + ", anyLine " + std::to_string(anyLine) +
                              ", fill " + std::to_string(fill));
      }
    }
  }
}

TEST(ComputerValuation, DamagedBoardsAreValuedByWholeCounts) {
  // A cell outside -1..1 makes every orientation of a line count on its own; the move must
  // then give exactly what whole counts give.
  std::mt19937 rng(77);
  for (const int32_t damage : {2, -2, 3, -3, 7}) {
    for (const int32_t anyLine : {0, 1}) {
      for (int round = 0; round < 10; ++round) {
        GameState g;
        game::ResetBoard(g);
        for (int32_t& cell : g.Board) {
          const uint32_t r = rng() % 4;
          cell = r == 0 ? game::Cross : (r == 1 ? game::Nought : game::Empty);
        }
        g.Board[rng() % CellCount] = damage;
        g.InUse.AnyLineOnePoint = anyLine;
        game::CountLines(g, game::CountAfterMove);
        g.ComputerChoice = game::CellAt(static_cast<int32_t>(rng() % CellCount));
        ExpectSameMove(g, "damage " + std::to_string(damage) + ", anyLine " +
                              std::to_string(anyLine) + ", round " + std::to_string(round));
      }
    }
  }
}

using CellSet = std::array<int, 3>;

CellSet Sorted(CellSet cells) {
  std::sort(cells.begin(), cells.end());
  return cells;
}

TEST(LineTables, HoldEveryLineOnceWithItsAxes) {
  std::set<std::pair<CellSet, int>> want;
  for (const testing_support::OracleLine& l : testing_support::OracleLines()) {
    want.insert({Sorted(l.cells), l.axes});
  }
  std::set<std::pair<CellSet, int>> got;
  for (const game::BoardLine& l : game::kBoardLines) {
    got.insert({Sorted({l.cells[0], l.cells[1], l.cells[2]}), l.axes});
  }
  EXPECT_EQ(got.size(), game::kBoardLines.size()) << "a line twice";
  EXPECT_EQ(got, want);
}

TEST(LineTables, ListForEveryCellTheLinesThroughIt) {
  const auto& table = game::kLinesThroughCells;
  for (int cell = 0; cell < CellCount; ++cell) {
    std::multiset<std::pair<CellSet, int>> want;
    for (const testing_support::OracleLine& l : testing_support::OracleLines()) {
      if (std::find(l.cells.begin(), l.cells.end(), cell) != l.cells.end()) {
        want.insert({Sorted(l.cells), l.axes});
      }
    }
    std::multiset<std::pair<CellSet, int>> got;
    for (int e = table.start[cell]; e < table.start[cell + 1]; ++e) {
      const game::LineThroughCell& l = table.entries[e];
      got.insert({Sorted({cell, l.others[0], l.others[1]}), l.axes});
    }
    EXPECT_EQ(got, want) << "cell " << cell;
  }
}

}  // namespace
