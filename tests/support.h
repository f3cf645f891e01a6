// Shared test fixtures with no toolkit: a temporary working directory, the scripted front end
// and the program over a fresh game state.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "game/game_state.h"
#include "shell/canvas.h"
#include "shell/program.h"
#include "tests/scripted_ui.h"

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

// The settings file as the tests write and expect it: the value of every setting on its line,
// in the order of the settings table (a setting a test does not name holds 0), and the bytes of
// such lines, each ended by CR LF. A damaged file is made by changing or dropping a line.
std::vector<std::string> SettingsFileLines(const game::Settings& values);
std::string FileOfLines(const std::vector<std::string>& lines, const std::string& lineEnd = "\r\n");
std::string SettingsFile(const game::Settings& values);
// The same with the texts of some lines replaced, by their index (a file edited by hand, or
// damaged), or without its last line.
std::string SettingsFileWith(const game::Settings& values,
                             const std::vector<std::pair<size_t, std::string>>& lines);
std::string SettingsFileWithoutItsLastLine(const game::Settings& values);

// The picture point in the middle of a drawn cell.
struct PicturePoint {
  int x;
  int y;
};
PicturePoint CellCentre(int col, int row, int layer);

// The boxes and pens of the board's marks (17 × 20 boxes, pens 3 and 5) at the scales the front
// ends draw at, from a quarter to four: each box's corners are scaled to the nearest pixel
// wherever it stands, so its size varies by a pixel. Each once, in order.
struct MarkBox {
  int width;
  int height;
  int pen;
  friend auto operator<=>(const MarkBox&, const MarkBox&) = default;
};
std::vector<MarkBox> MarkBoxes();

// The program over a fresh game state with the scripted front end, with the settings in use
// as the first start leaves them (2, 0, 0) unless a test changes them.
class GameTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Moves the mouse to a picture point and clicks there.
  void ClickAt(int x, int y);
  // Clicks the middle of a drawn cell and chooses a colour (0..2) in the colour menu.
  void Play(int col, int row, int layer, int colour);
  const shell::Pixmap& Picture() const { return program->Picture(); }
  std::string Status() const { return program->StatusText(); }

  TempDir dir;
  ScriptedUi ui;
  game::GameState state;
  std::unique_ptr<shell::Program> program;
};

// A picture holding only the three empty grids.
shell::Pixmap EmptyGridsPicture();

// Pixel colours.
inline bool IsColour(const shell::Pixmap& image, int x, int y, uint32_t argb) {
  return image.Pixel(x, y) == argb;
}
inline constexpr uint32_t kWhite = 0xFFFFFFFF;
inline constexpr uint32_t kBlack = 0xFF000000;
inline constexpr uint32_t kRed = 0xFFFF0000;
inline constexpr uint32_t kGreen = 0xFF008000;
inline constexpr uint32_t kBlue = 0xFF0000FF;

}  // namespace testing_support
