/*
 * Gives each test its own working directory, builds settings file bytes and plays the board
 * through mouse input. The settings helpers all start from the line list, change it if asked, and
 * join it into one string of file bytes. A played move goes from cell to picture point to a mouse
 * move and click, with the menu choice queued beforehand.
 */
#include "tests/support.h"

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <random>
#include <set>
#include <sstream>

#include "shell/board_picture.h"
#include "shell/language.h"
#include "shell/layout.h"
#include "shell/settings.h"

namespace testing_support {

// The name holds a number from the system's random source before mkdtemp's ending: the browser
// build's mkdtemp makes its ending from a clock of whole milliseconds, so suites run side by
// side on the real file system (under node) would pick one name in the same millisecond, every
// retry included, and all but one would fail.
TempDir::TempDir() : previous_(std::filesystem::current_path()) {
  std::random_device random;
  std::string tmpl = (std::filesystem::temp_directory_path() /
                      ("kvaril-test-" + std::to_string(random()) + "-XXXXXX"))
                         .string();
  // mkdtemp writes the final name over the X's in tmpl itself, so tmpl names the directory only
  // after this call.
  if (::mkdtemp(tmpl.data()) == nullptr) {
    std::abort();
  }
  dir_ = tmpl;
  std::filesystem::current_path(dir_);
}

TempDir::~TempDir() {
  std::filesystem::current_path(previous_);
  std::error_code ec;
  // The error code overload keeps a failed removal from throwing out of the destructor.
  std::filesystem::remove_all(dir_, ec);
}

// A file that cannot be opened reads as "", the same as an empty one.
std::string ReadFile(const std::string& name) {
  std::ifstream in(name, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

void WriteFile(const std::string& name, const std::string& bytes) {
  std::ofstream out(name, std::ios::binary | std::ios::trunc);
  out << bytes;
}

std::vector<std::string> SettingsFileLines(const game::Settings& values) {
  std::vector<std::string> lines;
  for (const shell::SettingText& t : shell::kSettings) {
    lines.push_back(std::to_string(values.*t.field));
  }
  return lines;
}

std::string FileOfLines(const std::vector<std::string>& lines, const std::string& lineEnd) {
  std::string bytes;
  for (const std::string& line : lines) {
    bytes += line + lineEnd;
  }
  return bytes;
}

std::string SettingsFile(const game::Settings& values) {
  return FileOfLines(SettingsFileLines(values));
}

std::string SettingsFileWith(const game::Settings& values,
                             const std::vector<std::pair<size_t, std::string>>& lines) {
  std::vector<std::string> file = SettingsFileLines(values);
  for (const auto& [index, text] : lines) {
    // An index past the settings table throws std::out_of_range instead of adding a line.
    file.at(index) = text;
  }
  return FileOfLines(file);
}

std::string SettingsFileWithoutItsLastLine(const game::Settings& values) {
  std::vector<std::string> lines = SettingsFileLines(values);
  lines.pop_back();
  return FileOfLines(lines);
}

PicturePoint CellCentre(int col, int row, int layer) {
  // A step in col goes 80 right and 60 up, a step in row 60 down: col 1, row 2, layer 1 gives
  // (480, 270).
  return PicturePoint{40 + 320 * layer + 80 * col + 40, 210 + 60 * row - 60 * col};
}

void GameTest::SetUp() {
  // The program's own texts, whatever a test before chose.
  shell::SetLanguage(shell::SourceLanguage);
  state.InUse.DisplayDelay = 2;
  program = std::make_unique<shell::Program>(state, ui);
}

void GameTest::TearDown() {
  program.reset();
  shell::SetLanguage(shell::SourceLanguage);
}

void GameTest::ClickAt(int x, int y) {
  program->MouseMove(x, y);
  program->Click();
}

void GameTest::Play(int col, int row, int layer, int colour) {
  // Queued before the click, because the colour menu asks for its answer while the click is
  // handled.
  ui.popupChoices.push_back(colour);
  const PicturePoint p = CellCentre(col, row, layer);
  ClickAt(p.x, p.y);
}

std::vector<MarkBox> MarkBoxes() {
  std::set<MarkBox> boxes;
  // Whole percents reach 400 exactly, where adding 0.05 repeatedly would drift.
  for (int percent = 25; percent <= 400; percent += 5) {
    const double s = percent / 100.0;
    for (int at = 0; at < 200; ++at) {
      for (const int pen : {3, 5}) {
        using shell::layout::Scaled;
        // At 110 percent the 17 wide box is 19 - 0 = 19 pixels at 0 but 25 - 7 = 18 at 6.
        boxes.insert({Scaled(at + 17, s) - Scaled(at, s), Scaled(at + 20, s) - Scaled(at, s),
                      std::max(1, Scaled(pen, s))});
      }
    }
  }
  return {boxes.begin(), boxes.end()};
}

shell::Pixmap EmptyGridsPicture() {
  shell::Pixmap image(shell::PictureWidth, shell::PictureHeight);
  shell::Canvas canvas(image);
  shell::DrawGrids(canvas);
  return image;
}

}  // namespace testing_support
