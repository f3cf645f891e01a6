/*
 * Builds the side windows, the program and the main window in that order and destroys them in
 * reverse, so the main window goes before the program it refers to.
 */
#include "tests/qt/qt_support.h"

namespace testing_support {

void WindowTest::SetUp() {
  state.InUse.DisplayDelay = 2;
  others = std::make_unique<qt::SideWindows>();
  program = std::make_unique<shell::Program>(state, qtUi);
  mainWindow = std::make_unique<qt::MainWindow>(*program, others.get());
  others->OnAccept = [this](const shell::SettingEntries& entries) {
    program->AcceptSettings(entries);
  };
  qtUi.SetWindows(mainWindow.get(), others.get());
}

void WindowTest::TearDown() {
  qtUi.SetWindows(nullptr, nullptr);
  mainWindow.reset();
  program.reset();
  others.reset();
}

void WindowTest::ClickAt(int x, int y) {
  program->MouseMove(x, y);
  // Click() takes no point; it uses the position from MouseMove.
  program->Click();
}

}  // namespace testing_support
