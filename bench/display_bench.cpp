// Speed of the closed-line display with the program's real key state against a stand-in whose
// keys are never down: on a board without a closed line (the walk and its 4,374 key reads
// alone), and on a board of crosses where all 272 lines are closed and every pause ends at
// once (the painting of 272 lines and their repaints). Runs on Qt's offscreen platform.
#include <benchmark/benchmark.h>

#include <QApplication>

#include "game/game_state.h"
#include "platform/image.h"
#include "platform/qt_services.h"
#include "platform/scripted_services.h"
#include "view/board_picture.h"
#include "view/closed_lines.h"

namespace {

struct Display {
  explicit Display(bool allCrosses) : image(nullptr, view::PictureWidth, view::PictureHeight) {
    game.DisplayDelay = -1;  // a pause that ends after its first pass
    if (allCrosses) {
      for (int32_t& cell : game.Board) {
        cell = game::Cross;
      }
    }
    image.show();
    QApplication::processEvents();
  }
  game::GameState game;
  platform::Image image;
};

void BM_EmptyBoardRealKeys(benchmark::State& state) {
  platform::QtServices services;
  platform::Services* previous = platform::SetServices(&services);
  Display d(false);
  for (auto _ : state) {
    view::ShowClosedLines(d.game, d.image);
  }
  platform::SetServices(previous);
}
BENCHMARK(BM_EmptyBoardRealKeys)->Unit(benchmark::kMicrosecond);

void BM_EmptyBoardKeysNeverDown(benchmark::State& state) {
  platform::ScriptedServices services;
  Display d(false);
  for (auto _ : state) {
    view::ShowClosedLines(d.game, d.image);
  }
}
BENCHMARK(BM_EmptyBoardKeysNeverDown)->Unit(benchmark::kMicrosecond);

void BM_AllLinesClosedRealKeys(benchmark::State& state) {
  platform::QtServices services;
  platform::Services* previous = platform::SetServices(&services);
  Display d(true);
  for (auto _ : state) {
    view::ShowClosedLines(d.game, d.image);
  }
  platform::SetServices(previous);
}
BENCHMARK(BM_AllLinesClosedRealKeys)->Unit(benchmark::kMillisecond);

void BM_AllLinesClosedKeysNeverDown(benchmark::State& state) {
  platform::ScriptedServices services;
  Display d(true);
  for (auto _ : state) {
    view::ShowClosedLines(d.game, d.image);
  }
}
BENCHMARK(BM_AllLinesClosedKeysNeverDown)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
