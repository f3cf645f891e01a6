// Speed of the rules: one count, one whole computer move, and a baseline that only sums the
// 1,500 board cells that one count reads.
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "game/computer.h"
#include "game/count.h"
#include "game/game_state.h"
#include "game/lines.h"

namespace {

game::GameState MidGameBoard() {
  game::GameState g;
  game::ResetBoard(g);
  std::mt19937 rng(7);
  for (int n = 0; n < 40; ++n) {
    g.Board[rng() % game::CellCount] = n % 2 == 0 ? game::Nought : game::Cross;
  }
  return g;
}

// The cells that one count reads, in its order.
std::vector<int> CountedCells() {
  std::vector<int> cells;
  game::ForEachCombination([&](const int32_t d[3], const int32_t c[3]) {
    if (game::Admitted(d, c)) {
      for (int o = 1; o <= 4; ++o) {
        for (int32_t t = 0; t <= 2; ++t) {
          cells.push_back(game::CellIndex(game::LineCell(o, d, c, t)));
        }
      }
    }
    return true;
  });
  return cells;
}

void BM_BaselineSumOfCountedCells(benchmark::State& state) {
  game::GameState g = MidGameBoard();
  const std::vector<int> cells = CountedCells();
  for (auto _ : state) {
    benchmark::DoNotOptimize(g.Board);
    int32_t sum = 0;
    for (const int idx : cells) {
      sum += g.Board[idx];
    }
    benchmark::DoNotOptimize(sum);
  }
}
BENCHMARK(BM_BaselineSumOfCountedCells);

void BM_CountMidGame(benchmark::State& state) {
  game::GameState g = MidGameBoard();
  for (auto _ : state) {
    benchmark::DoNotOptimize(g.Board);
    game::CountLines(g, game::CountProbe);
    benchmark::DoNotOptimize(g.CrossScore);
  }
}
BENCHMARK(BM_CountMidGame);

class NoPlacement : public game::MarkPlacer {
 public:
  void PlaceMark() override {}
};

void BM_ComputerMoveAfterOneNought(benchmark::State& state) {
  game::GameState g;
  game::ResetBoard(g);
  g.At({1, 1, 1, 1}) = game::Nought;
  game::CountLines(g, game::CountAfterMove);
  NoPlacement placer;
  for (auto _ : state) {
    game::ComputerMove(g, placer);
    benchmark::DoNotOptimize(g.ComputerChoice);
  }
}
BENCHMARK(BM_ComputerMoveAfterOneNought)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
