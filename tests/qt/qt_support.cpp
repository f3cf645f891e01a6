/*
 * Builds the windows and the program for each test and takes them down in reverse. The main window
 * is given the program and the side windows, so it is made last and destroyed first.
 */
#include "tests/qt/qt_support.h"

namespace testing_support {

void WindowTest::SetUp() {
  state.InUse.DisplayDelay = 2;
  helpWindow = std::make_unique<qt::HelpWindow>();
  aboutWindow = std::make_unique<qt::AboutWindow>();
  settingsDialog = std::make_unique<qt::SettingsDialog>();
  program = std::make_unique<shell::Program>(state, qtUi);
  mainWindow = std::make_unique<qt::MainWindow>(
      *program, std::array<QWidget*, 3>{helpWindow.get(), aboutWindow.get(), settingsDialog.get()});
  settingsDialog->OnAccept = [this](const shell::SettingEntries& entries) {
    program->AcceptSettings(entries);
  };
  qtUi.SetWindows(mainWindow.get(), helpWindow.get(), aboutWindow.get(), settingsDialog.get());
}

void WindowTest::TearDown() {
  // Detaches the front end first, so it keeps no pointers to deleted windows.
  qtUi.SetWindows(nullptr, nullptr, nullptr, nullptr);
  mainWindow.reset();
  program.reset();
  settingsDialog.reset();
  aboutWindow.reset();
  helpWindow.reset();
}

void WindowTest::ClickAt(int x, int y) {
  // Click() takes no position, so the move must come first.
  program->MouseMove(x, y);
  program->Click();
}

}  // namespace testing_support
