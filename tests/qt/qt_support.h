// The program's four windows on Qt over a fresh game state, built as the start sequence
// builds them, with the test front end.
#pragma once

#include <gtest/gtest.h>

#include <QImage>
#include <memory>

#include "qt/main_window.h"
#include "qt/side_windows.h"
#include "tests/qt/test_ui.h"
#include "tests/support.h"

namespace testing_support {

class WindowTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Moves the mouse to a picture point and clicks there.
  void ClickAt(int x, int y);
  const QImage& Picture() const { return mainWindow->boardPicture->Picture(); }
  std::string Status() const { return mainWindow->statusLine->text().toStdString(); }

  TempDir dir;
  ScriptedUi ui;
  TestUi qtUi{ui};
  game::GameState state;
  // The other windows, each built on its first use.
  qt::HelpWindow* helpWindow() { return &others->Help(); }
  qt::AboutWindow* aboutWindow() { return &others->About(); }
  qt::SettingsDialog* settingsDialog() { return &others->Settings(); }
  std::unique_ptr<qt::SideWindows> others;
  std::unique_ptr<shell::Program> program;
  std::unique_ptr<qt::MainWindow> mainWindow;
};

}  // namespace testing_support
