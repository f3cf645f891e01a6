// Speed of the rules: one count, one whole computer move, and baselines that only read the
// board cells a count reads. On a board of marks and Empty cells the count reads the 81 cells
// of its check and then the three cells of each of the 272 lines once (816 reads); on a
// damaged board it reads the 81 cells and then three cells in each of 500 line orientations
// (1,500 reads).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <random>
#include <vector>

#include "game/computer.h"
#include "game/count.h"
#include "game/game_state.h"
#include "game/line_table.h"
#include "game/lines.h"

namespace {

// The machine may be shared, so each figure is taken seven times (for at least 0.2 s each),
// and the median and the least of the seven are reported with the mean.
double Least(const std::vector<double>& times) {
  return *std::min_element(times.begin(), times.end());
}

void Repeated(benchmark::internal::Benchmark* b) {
  b->MinTime(0.2)->Repetitions(7)->ReportAggregatesOnly(true)->ComputeStatistics("min", Least);
}

game::GameState MidGameBoard() {
  game::GameState g;
  game::ResetBoard(g);
  std::mt19937 rng(7);
  for (int n = 0; n < 40; ++n) {
    g.Board[rng() % game::CellCount] = n % 2 == 0 ? game::Nought : game::Cross;
  }
  return g;
}

// The mid-game board with one cell out of range, which sends the count down its long path.
game::GameState DamagedMidGameBoard() {
  game::GameState g = MidGameBoard();
  g.Board[80] = 2;
  return g;
}

// The 816 line cells of a count on a sound board, in its order, as its line table holds them.
constexpr std::array<uint8_t, game::LineCellCount> SoundCountCells() {
  std::array<uint8_t, game::LineCellCount> cells{};
  int n = 0;
  for (const game::BoardLine& line : game::kBoardLines) {
    for (const uint8_t cell : line.cells) {
      cells[n++] = cell;
    }
  }
  return cells;
}

constexpr std::array<uint8_t, game::LineCellCount> kSoundCountCells = SoundCountCells();

// The 1,500 line cells of a count on a damaged board, in its order.
std::vector<uint8_t> DamagedCountCells() {
  std::vector<uint8_t> cells;
  game::ForEachCombination([&](const int32_t d[3], const int32_t c[3]) {
    if (game::Admitted(d, c)) {
      for (int o = 1; o <= 4; ++o) {
        for (int32_t t = 0; t <= 2; ++t) {
          cells.push_back(static_cast<uint8_t>(game::CellIndex(game::LineCell(o, d, c, t))));
        }
      }
    }
    return true;
  });
  return cells;
}

// Sums the 81 cells and then the listed cells, with four accumulators so that the reads
// do not wait on one another, as a plain loop (the same guard as the count's keeps the
// compiler from turning the reads into slower element-wise vector extractions).
template <typename Cells>
int32_t SumOfReads(const int32_t* board, const Cells& cells) {
  int32_t s0 = 0;
  int32_t s1 = 0;
  int32_t s2 = 0;
  int32_t s3 = 0;
  for (int i = 0; i < game::CellCount; ++i) {
    s0 += board[i];
  }
  const size_t n = cells.size();
  for (size_t i = 0; i + 4 <= n; i += 4) {
    s0 += board[cells[i]];
    s1 += board[cells[i + 1]];
    s2 += board[cells[i + 2]];
    s3 += board[cells[i + 3]];
    game::KeepScalar(s0);
  }
  for (size_t i = n - n % 4; i < n; ++i) {
    s0 += board[cells[i]];
  }
  return s0 + s1 + s2 + s3;
}

// What a count reads on a sound board: the 81 checked cells and the 816 line cells.
void BM_BaselineReadSoundBoardCells(benchmark::State& state) {
  game::GameState g = MidGameBoard();
  for (auto _ : state) {
    benchmark::DoNotOptimize(g.Board);
    benchmark::DoNotOptimize(SumOfReads(g.Board, kSoundCountCells));
  }
}
BENCHMARK(BM_BaselineReadSoundBoardCells)->Apply(Repeated);

void BM_CountMidGame(benchmark::State& state) {
  game::GameState g = MidGameBoard();
  for (auto _ : state) {
    benchmark::DoNotOptimize(g.Board);
    game::CountLines(g, game::CountProbe);
    benchmark::DoNotOptimize(g.CrossScore);
  }
}
BENCHMARK(BM_CountMidGame)->Apply(Repeated);

// What a count reads on a damaged board: the 81 checked cells and the 1,500 line cells.
void BM_BaselineReadDamagedBoardCells(benchmark::State& state) {
  game::GameState g = DamagedMidGameBoard();
  const std::vector<uint8_t> cells = DamagedCountCells();
  for (auto _ : state) {
    benchmark::DoNotOptimize(g.Board);
    benchmark::DoNotOptimize(SumOfReads(g.Board, cells));
  }
}
BENCHMARK(BM_BaselineReadDamagedBoardCells)->Apply(Repeated);

void BM_CountDamagedMidGame(benchmark::State& state) {
  game::GameState g = DamagedMidGameBoard();
  for (auto _ : state) {
    benchmark::DoNotOptimize(g.Board);
    game::CountLines(g, game::CountProbe);
    benchmark::DoNotOptimize(g.CrossScore);
  }
}
BENCHMARK(BM_CountDamagedMidGame)->Apply(Repeated);

// The longest move: 80 Empty cells to value.
void BM_ComputerMoveAfterOneNought(benchmark::State& state) {
  game::GameState g;
  game::ResetBoard(g);
  g.At({1, 1, 1, 1}) = game::Nought;
  game::CountLines(g, game::CountAfterMove);
  for (auto _ : state) {
    benchmark::DoNotOptimize(game::ComputerMove(g));
  }
}
BENCHMARK(BM_ComputerMoveAfterOneNought)->Unit(benchmark::kMicrosecond)->Apply(Repeated);

void BM_ComputerMoveMidGame(benchmark::State& state) {
  game::GameState g = MidGameBoard();
  game::CountLines(g, game::CountAfterMove);
  for (auto _ : state) {
    benchmark::DoNotOptimize(game::ComputerMove(g));
  }
}
BENCHMARK(BM_ComputerMoveMidGame)->Unit(benchmark::kMicrosecond)->Apply(Repeated);

}  // namespace

BENCHMARK_MAIN();
