// A scripted headless game for valgrind's memcheck: start, 20 moves against the computer,
// the score report, a closed-line display, a new game and the close.
#include <QApplication>
#include <cstdio>
#include <filesystem>

#include "app/unit1.h"
#include "forms/settings_file.h"
#include "platform/scripted_services.h"
#include "platform/services.h"

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("kvaril-memcheck-" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  std::filesystem::current_path(dir);

  platform::ScriptedServices sys;
  if (forms::LoadSettings(app::State) != forms::LoadOutcome::Created) {
    std::fputs("unexpected settings load\n", stderr);
    return 1;
  }
  app::State.DisplayDelay = 0;  // every line held until Escape
  app::TForm1 form1;
  app::Form1 = &form1;
  forms::TForm2 form2;
  app::Form2 = &form2;
  forms::TForm3 form3;
  app::Form3 = &form3;
  forms::TForm4 form4;
  app::Form4 = &form4;
  form1.show();
  QApplication::processEvents();

  // 20 moves: ten noughts, each answered by the computer, into the first Empty cells.
  for (int n = 0; n < 10; ++n) {
    for (int i = 0; i < game::CellCount; ++i) {
      if (app::State.Board[i] == game::Empty) {
        const game::Cell c = game::CellAt(i);
        sys.popupChoices.push_back(c.Colour);
        form1.Image1MouseMove(40 + 320 * c.Layer + 80 * c.Col + 40, 210 + 60 * c.Row - 60 * c.Col);
        form1.Image1Click();
        break;
      }
    }
    QApplication::processEvents();
  }
  form1.FormKeyDown(platform::VK_F9, false);
  // Escape pressed for 100 ms every second of the scripted clock moves the display on.
  for (int64_t t = 0; t < 600; ++t) {
    sys.HoldKey(platform::VK_ESCAPE, sys.nowMs + 500 + t * 1000, sys.nowMs + 600 + t * 1000);
  }
  form1.FormKeyDown(platform::VK_F8, false);
  form1.FormKeyDown(platform::VK_F12, false);
  QApplication::processEvents();
  form1.FormKeyDown(platform::VK_F10, false);
  QApplication::processEvents();

  const bool ok = app::State.MoveCount == 0 && !form1.isVisible() && sys.messages.size() == 1 &&
                  form1.Image1->RepaintCount() > 0;
  std::printf("moves before the new game: 20, score report: %zu, lines shown: %d, %s\n",
              sys.messages.size(), form1.Image1->RepaintCount(), ok ? "ok" : "FAILED");
  app::Form1 = nullptr;
  app::Form2 = nullptr;
  app::Form3 = nullptr;
  app::Form4 = nullptr;
  std::filesystem::current_path("/");
  std::filesystem::remove_all(dir);
  return ok ? 0 : 1;
}
