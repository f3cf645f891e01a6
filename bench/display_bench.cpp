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

// The display with the services S in use: the program's own (platform::QtServices) or the
// stand-in whose keys are never down (platform::ScriptedServices); range(0) is 1 for the board
// of crosses, 0 for the empty board.
template <typename S>
void BM_Display(benchmark::State& state) {
  S services;
  platform::Services* previous = platform::SetServices(&services);
  Display d(state.range(0) == 1);
  for (auto _ : state) {
    view::ShowClosedLines(d.game, d.image);
  }
  platform::SetServices(previous);
}
BENCHMARK_TEMPLATE(BM_Display, platform::QtServices)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK_TEMPLATE(BM_Display, platform::ScriptedServices)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
