// A scripted headless game for valgrind's memcheck: start, 20 moves against the computer,
// the score report, a closed-line display, a new game and the close.
#include <QApplication>
#include <cstdio>
#include <filesystem>

#include "qt/main_window.h"
#include "qt/side_windows.h"
#include "shell/keys.h"
#include "shell/settings.h"
#include "tests/qt/test_ui.h"

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("kvaril-memcheck-" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  std::filesystem::current_path(dir);

  testing_support::ScriptedUi sys;
  testing_support::TestUi ui(sys);
  game::GameState state;
  if (shell::LoadSettings(state, ui) != shell::LoadOutcome::Created) {
    std::fputs("unexpected settings load\n", stderr);
    return 1;
  }
  state.InUse.DisplayDelay = 0;  // every line held until Escape
  qt::SideWindows others;
  shell::Program program(state, ui);
  qt::MainWindow mainWindow(program, &others);
  ui.SetWindows(&mainWindow, &others);
  mainWindow.show();
  QApplication::processEvents();

  // 20 moves: ten noughts, each answered by the computer, into the first Empty cells.
  for (int n = 0; n < 10; ++n) {
    for (int i = 0; i < game::CellCount; ++i) {
      if (state.Board[i] == game::Empty) {
        const game::Cell c = game::CellAt(i);
        sys.popupChoices.push_back(c.Colour);
        program.MouseMove(40 + 320 * c.Layer + 80 * c.Col + 40, 210 + 60 * c.Row - 60 * c.Col);
        program.Click();
        break;
      }
    }
    QApplication::processEvents();
  }
  program.KeyDown(shell::KeyF9, false);
  // Escape pressed for 100 ms every second of the scripted clock moves the display on.
  for (int64_t t = 0; t < 600; ++t) {
    sys.HoldKey(shell::KeyEscape, sys.nowMs + 500 + t * 1000, sys.nowMs + 600 + t * 1000);
  }
  program.KeyDown(shell::KeyF8, false);
  program.KeyDown(shell::KeyF12, false);
  QApplication::processEvents();
  program.KeyDown(shell::KeyF10, false);
  QApplication::processEvents();

  const bool ok = state.MoveCount == 0 && !mainWindow.isVisible() && sys.messages.size() == 1 &&
                  mainWindow.boardPicture->RepaintCount() > 0;
  std::printf("moves before the new game: 20, score report: %zu, lines shown: %d, %s\n",
              sys.messages.size(), mainWindow.boardPicture->RepaintCount(), ok ? "ok" : "FAILED");
  ui.SetWindows(nullptr, nullptr);
  std::filesystem::current_path("/");
  std::filesystem::remove_all(dir);
  return ok ? 0 : 1;
}
