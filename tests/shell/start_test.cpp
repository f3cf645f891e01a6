#include "shell/start.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "shell/settings.h"
#include "tests/support.h"

namespace {

using testing_support::SettingsFile;
using testing_support::TempDir;

// A file of the delay and the computer player off, with the last line missing.
std::string FileWithoutItsLastLine() {
  std::vector<std::string> lines = testing_support::SettingsFileLines({5, 1, 0});
  lines.pop_back();
  return testing_support::FileOfLines(lines);
}

struct StartCase {
  const char* name;
  std::optional<std::string> file;  // nullopt: no file
  bool end;
  game::Settings inUse;
  size_t boxes;
  bool fileAfter;
};

void PrintTo(const StartCase& c, std::ostream* os) {
  *os << c.name;
}

class StartTest : public ::testing::TestWithParam<StartCase> {};

// The settings are loaded before the program draws its board, the program plays over the
// settings loaded, and a damaged file ends the program with the program made all the same.
TEST_P(StartTest, LoadsTheSettingsThenMakesTheProgram) {
  const StartCase& c = GetParam();
  TempDir dir;
  testing_support::ScriptedUi ui;
  if (c.file) {
    testing_support::WriteFile(shell::SettingsFileName, *c.file);
  }
  ui.onMessage = [&ui](const testing_support::ScriptedUi::Message&) {
    EXPECT_EQ(ui.pictureChanges, 0) << "a box after the board was drawn";
  };
  shell::Start start(ui);
  EXPECT_EQ(start.End(), c.end);
  EXPECT_EQ(ui.messages.size(), c.boxes);
  EXPECT_EQ(std::filesystem::exists(shell::SettingsFileName), c.fileAfter);
  shell::Program& program = start.Program();
  EXPECT_EQ(program.Game().InUse, c.inUse);
  EXPECT_EQ(program.Picture(), testing_support::EmptyGridsPicture());
  EXPECT_EQ(program.Game().MoveCount, 0);
  // The first mark, and the computer's answer unless the settings turn it off.
  ui.popupChoices.push_back(0);
  const testing_support::PicturePoint p = testing_support::CellCentre(1, 1, 1);
  program.MouseMove(p.x, p.y);
  program.Click();
  EXPECT_EQ(program.Game().MoveCount, c.inUse.ComputerOff != 0 ? 1 : 2);
}

INSTANTIATE_TEST_SUITE_P(
    Files, StartTest,
    ::testing::Values(StartCase{"NoFile", std::nullopt, false, {2, 0, 0}, 0, true},
                      StartCase{"Read", SettingsFile({5, 1, 1}), false, {5, 1, 1}, 0, true},
                      StartCase{
                          "ReadComputerOn", SettingsFile({0, 0, 0}), false, {0, 0, 0}, 0, true},
                      StartCase{"Damaged", FileWithoutItsLastLine(), true, {2, 0, 0}, 2, false}),
    [](const ::testing::TestParamInfo<StartCase>& info) { return std::string(info.param.name); });

}  // namespace
