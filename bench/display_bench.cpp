// Speed of the closed-line display with the program's real key state against a stand-in whose
// keys are never down: on a board without a closed line (the walk and its 4,374 key reads
// alone), and on a board of crosses where all 272 lines are closed and every pause ends at
// once (the painting of 272 lines and their repaints). Runs on Qt's offscreen platform.
#include <benchmark/benchmark.h>

#include <QApplication>

#include "game/game_state.h"
#include "qt/picture_widget.h"
#include "qt/qt_ui.h"
#include "shell/board_picture.h"
#include "shell/closed_lines.h"
#include "tests/scripted_ui.h"

namespace {

// The real front end's seam, with its picture shown in a control of its own.
class PictureUi : public qt::QtUi {
 public:
  explicit PictureUi(qt::PictureWidget& picture) : picture_(picture) {}
  void RepaintPicture() override { picture_.Repaint(); }

 private:
  qt::PictureWidget& picture_;
};

// The stand-in whose keys are never down, also with the picture shown.
class ScriptedPictureUi : public testing_support::ScriptedUi {
 public:
  explicit ScriptedPictureUi(qt::PictureWidget& picture) : picture_(picture) {}
  void RepaintPicture() override { picture_.Repaint(); }

 private:
  qt::PictureWidget& picture_;
};

struct Display {
  explicit Display(bool allCrosses)
      : pixmap(shell::PictureWidth, shell::PictureHeight),
        canvas(pixmap),
        picture(nullptr, pixmap) {
    game.InUse.DisplayDelay = -1;  // a pause that ends after its first pass
    if (allCrosses) {
      for (int32_t& cell : game.Board) {
        cell = game::Cross;
      }
    }
    picture.show();
    QApplication::processEvents();
  }
  game::GameState game;
  shell::Pixmap pixmap;
  shell::Canvas canvas;
  qt::PictureWidget picture;
};

// The display with the front end U: the program's own (PictureUi) or the stand-in whose keys
// are never down (ScriptedPictureUi); range(0) is 1 for the board of crosses, 0 for the empty
// board.
template <typename U>
void BM_Display(benchmark::State& state) {
  Display d(state.range(0) == 1);
  U ui(d.picture);
  for (auto _ : state) {
    shell::ShowClosedLines(d.game, d.canvas, ui);
  }
}
BENCHMARK_TEMPLATE(BM_Display, PictureUi)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK_TEMPLATE(BM_Display, ScriptedPictureUi)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
