// Shared test fixtures: a temporary working directory, the scripted services and the four
// windows of the program built as the start sequence builds them.
#pragma once

#include <gtest/gtest.h>

#include <QImage>
#include <filesystem>
#include <memory>
#include <string>

#include "app/main_window.h"
#include "platform/scripted_services.h"

namespace testing_support {

// Runs the test in a fresh empty working directory.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::filesystem::path& Path() const { return dir_; }

 private:
  std::filesystem::path previous_;
  std::filesystem::path dir_;
};

std::string ReadFile(const std::string& name);
void WriteFile(const std::string& name, const std::string& bytes);

// The picture point in the middle of a drawn cell.
struct PicturePoint {
  int x;
  int y;
};
PicturePoint CellCentre(int col, int row, int layer);

// The program's windows over a fresh game state, with the settings in use as the first
// start leaves them (2, 0, 0) unless a test changes them.
class GameWindowTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Moves the mouse to a picture point and clicks there.
  void ClickAt(int x, int y);
  // Clicks the middle of a drawn cell and chooses a colour (0..2) in the colour menu.
  void Play(int col, int row, int layer, int colour);
  const QImage& Picture() const { return mainWindow->boardPicture->Picture(); }
  std::string Status() const { return mainWindow->statusLine->SimpleText(); }

  TempDir dir;
  platform::ScriptedServices sys;
  game::GameState state;
  std::unique_ptr<forms::HelpWindow> helpWindow;
  std::unique_ptr<forms::AboutWindow> aboutWindow;
  std::unique_ptr<forms::SettingsDialog> settingsDialog;
  std::unique_ptr<app::MainWindow> mainWindow;
};

// A picture holding only the three empty grids.
QImage EmptyGridsPicture();

// Pixel colour helpers.
bool IsColour(const QImage& image, int x, int y, QRgb rgb);
inline constexpr QRgb kWhite = 0xFFFFFFFF;
inline constexpr QRgb kBlack = 0xFF000000;
inline constexpr QRgb kRed = 0xFFFF0000;
inline constexpr QRgb kGreen = 0xFF008000;
inline constexpr QRgb kBlue = 0xFF0000FF;

}  // namespace testing_support
