// Time from a player's action to its pixels on the screen, in the real Qt windows on the X
// server (run inside xvfb-run; QT_SCALE_FACTOR=2 or 3 for a scaled screen):
// - a move, from the colour chosen to both marks (the nought and the computer's cross) on
//   screen, against the same window repainting only two cells' squares, and the whole board;
// - a click on a cell to the colour menu painted, against a bare QMenu popped up and painted.
// "On screen" is after Qt's paint and the round trip that the X server answers once it has
// drawn what came before.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QMenu>
#include <QPaintEvent>
#include <QTimer>
#include <chrono>
#include <memory>

#include "game/game_state.h"
#include "qt/main_window.h"
#include "qt/qt_ui.h"
#include "shell/program.h"
#if __has_include("qt/side_windows.h")
#include "qt/side_windows.h"
#define KVARIL_SIDE_WINDOWS 1
#else
#include "qt/settings_dialog.h"
#include "qt/text_window.h"
#endif

namespace {

using Clock = std::chrono::steady_clock;

// The real seam; the colour menu opens only when a benchmark asks for it, else the first free
// colour is chosen at once. Boxes are answered without showing.
class BenchUi : public qt::QtUi {
 public:
  bool realMenu = false;
  bool chose = false;
  int Popup(const std::vector<shell::MenuItem>& items, shell::Point screen) override {
    if (realMenu) {
      return qt::QtUi::Popup(items, screen);
    }
    for (size_t i = 0; i < items.size(); ++i) {
      if (items[i].enabled) {
        chose = true;
        return static_cast<int>(i);
      }
    }
    chose = false;
    return -1;
  }
  void MessageDlg(shell::MsgKind, const std::string&) override {}
  bool ConfirmBox(const std::string&, const std::string&) override { return true; }
};

// The program's main window, shown, as the start builds it.
struct Game {
  Game() {
#ifdef KVARIL_SIDE_WINDOWS
    window = std::make_unique<qt::MainWindow>(*program, &others);
    ui.SetWindows(window.get(), &others);
#else
    window = std::make_unique<qt::MainWindow>(*program,
                                              std::array<QWidget*, 3>{&help, &about, &settings});
    ui.SetWindows(window.get(), &help, &about, &settings);
#endif
    window->show();
    for (int i = 0; i < 50; ++i) {
      QApplication::processEvents();
    }
    QGuiApplication::sync();
  }
  ~Game() {
#ifdef KVARIL_SIDE_WINDOWS
    ui.SetWindows(nullptr, nullptr);
#else
    ui.SetWindows(nullptr, nullptr, nullptr, nullptr);
#endif
  }
  // The centre of drawn cell i (0..26) on the picture at 96 dots per inch.
  static QPoint Centre(int i) {
    const int col = i % 3;
    const int row = i / 3 % 3;
    const int layer = i / 9;
    return {40 + 320 * layer + 80 * col + 40, 210 + 60 * row - 60 * col};
  }

  BenchUi ui;
  game::GameState state;
#ifdef KVARIL_SIDE_WINDOWS
  qt::SideWindows others;
#else
  qt::HelpWindow help;
  qt::AboutWindow about;
  qt::SettingsDialog settings;
#endif
  std::unique_ptr<shell::Program> program = std::make_unique<shell::Program>(state, ui);
  std::unique_ptr<qt::MainWindow> window;
};

// What the window system shows is what Qt painted: its paint and the X server's answer.
void ToScreen() {
  QApplication::processEvents();
  QGuiApplication::sync();
}

void BM_MoveToMarksOnScreen(benchmark::State& state) {
  Game g;
  int cell = 0;
  for (auto _ : state) {
    for (int tries = 0;; ++tries) {
      if (tries == 27) {
        g.program->ClearGame();
        ToScreen();
        tries = 0;
      }
      const QPoint c = Game::Centre(cell);
      cell = (cell + 1) % 27;
      g.program->MouseMove(c.x(), c.y());
      const auto start = Clock::now();
      g.program->Click();
      if (!g.ui.chose) {
        continue;
      }
      ToScreen();
      state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
      break;
    }
  }
}
BENCHMARK(BM_MoveToMarksOnScreen)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The floor of a move's repaint: the window repaints two cells' squares, and nothing else
// happens.
void BM_TwoCellSquaresRepainted(benchmark::State& state) {
  Game g;
  qt::PictureWidget* board = g.window->boardPicture;
  for (auto _ : state) {
    for (const int i : {13, 20}) {
      const QPoint c = Game::Centre(i);
      board->update(QRect(c.x() - 30, c.y() - 30, 60, 60));
    }
    ToScreen();
  }
}
BENCHMARK(BM_TwoCellSquaresRepainted)->Unit(benchmark::kMicrosecond);

// The whole board repainted, as a move repainted it before.
void BM_WholeBoardRepainted(benchmark::State& state) {
  Game g;
  for (auto _ : state) {
    g.window->boardPicture->update();
    ToScreen();
  }
}
BENCHMARK(BM_WholeBoardRepainted)->Unit(benchmark::kMicrosecond);

// Closes the first menu painted, once the X server has drawn it, and keeps the time.
class MenuPainted : public QObject {
 public:
  Clock::time_point painted;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint) {
      if (auto* menu = qobject_cast<QMenu*>(watched); menu != nullptr && !closing_) {
        closing_ = true;
        QTimer::singleShot(0, menu, [this, menu] {
          QGuiApplication::sync();
          painted = Clock::now();
          closing_ = false;
          menu->hide();
        });
      }
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  bool closing_ = false;
};

void BM_ClickToColourMenuPainted(benchmark::State& state) {
  Game g;
  g.ui.realMenu = true;
  MenuPainted filter;
  QApplication::instance()->installEventFilter(&filter);
  const QPoint c = Game::Centre(13);
  g.program->MouseMove(c.x(), c.y());
  for (auto _ : state) {
    const auto start = Clock::now();
    g.program->Click();  // the menu closes without a choice
    state.SetIterationTime(std::chrono::duration<double>(filter.painted - start).count());
    ToScreen();
  }
  QApplication::instance()->removeEventFilter(&filter);
}
BENCHMARK(BM_ClickToColourMenuPainted)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The floor: a bare menu of three items, made once, popped up and painted.
void BM_BareMenuPainted(benchmark::State& state) {
  Game g;
  MenuPainted filter;
  QApplication::instance()->installEventFilter(&filter);
  QMenu menu;
  for (const char* item : {"Red", "Green", "Blue"}) {
    menu.addAction(QString::fromLatin1(item));
  }
  const QPoint at = g.window->boardPicture->mapToGlobal(Game::Centre(13));
  for (auto _ : state) {
    const auto start = Clock::now();
    menu.exec(at);
    state.SetIterationTime(std::chrono::duration<double>(filter.painted - start).count());
    ToScreen();
  }
  QApplication::instance()->removeEventFilter(&filter);
}
BENCHMARK(BM_BareMenuPainted)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
