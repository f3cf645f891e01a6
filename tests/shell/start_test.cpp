#include "shell/start.h"

#include <fcntl.h>
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "shell/commands.h"
#include "shell/keys.h"
#include "shell/settings.h"
#include "shell/texts.h"
#include "tests/shell/system_calls.h"
#include "tests/support.h"

namespace {

using testing_support::SettingsFile;
using testing_support::TempDir;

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
                      StartCase{"Damaged",
                                testing_support::SettingsFileWithoutItsLastLine({5, 1, 0}),
                                true,
                                {2, 0, 0},
                                2,
                                false}),
    [](const ::testing::TestParamInfo<StartCase>& info) { return std::string(info.param.name); });

// The ways a start makes no settings file and the program runs on, each with the words of its
// one box at the start.
struct NoFileCase {
  const char* name;
  std::function<void(testing_support::ScriptedUi&)> arrange;
  shell::MsgKind kind;
  const char* text;
};

void PrintTo(const NoFileCase& c, std::ostream* os) {
  *os << c.name;
}

class NoFileAtStart : public ::testing::TestWithParam<NoFileCase> {};

// The settings then live in memory for the run: F7 opens the dialog with the settings in use
// instead of ending the game, Принять takes the values for the run and says again that they
// are not kept, the next click on the board takes them over, and no file appears.
TEST_P(NoFileAtStart, TheSettingsLiveInMemoryAndTheGameGoesOn) {
  const NoFileCase& c = GetParam();
  TempDir dir;
  testing_support::ScriptedUi ui;
  testing_support::SaveCallsGuard guard;
  c.arrange(ui);
  shell::Start start(ui);
  EXPECT_FALSE(start.End());
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].kind, c.kind);
  EXPECT_EQ(ui.messages[0].text, c.text);
  shell::Program& program = start.Program();
  const auto playAt = [&](int col) {
    ui.popupChoices.push_back(0);
    const testing_support::PicturePoint p = testing_support::CellCentre(col, 1, 1);
    program.MouseMove(p.x, p.y);
    program.Click();
  };
  playAt(1);
  ASSERT_EQ(program.Game().MoveCount, 2);
  ui.messages.clear();
  bool closed = false;
  ui.onClose = [&] { closed = true; };
  program.KeyDown(shell::KeyF7, false);
  EXPECT_TRUE(ui.settingsVisible);
  EXPECT_TRUE(ui.messages.empty());
  EXPECT_TRUE(ui.commandStates.empty()) << "the settings command stays enabled";
  EXPECT_EQ(ui.settingsEntries[0].text, "2");
  EXPECT_FALSE(ui.settingsEntries[1].ticked);
  ui.settingsEntries[0].text = "7";
  ui.settingsEntries[1].ticked = true;
  program.AcceptSettings(ui.settingsEntries);
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].kind, shell::MsgKind::Warning);
  EXPECT_EQ(ui.messages[0].text, shell::texts::SettingsNotKept);
  EXPECT_FALSE(ui.settingsVisible);
  EXPECT_FALSE(std::filesystem::is_regular_file(shell::SettingsFileName));
  playAt(0);
  EXPECT_EQ(program.Game().InUse, (game::Settings{7, 1, 0}));
  EXPECT_EQ(program.Game().MoveCount, 3) << "the computer player is off now";
  program.Run(shell::Command::Settings);
  EXPECT_TRUE(ui.settingsVisible);
  EXPECT_EQ(ui.settingsEntries[0].text, "7");
  EXPECT_TRUE(ui.settingsEntries[1].ticked);
  EXPECT_FALSE(closed);
  EXPECT_EQ(ui.messages.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Ways, NoFileAtStart,
    ::testing::Values(
        NoFileCase{"StorageRefused",
                   [](testing_support::ScriptedUi& ui) { ui.storageRefused = true; },
                   shell::MsgKind::Warning, shell::texts::StorageRefused},
        NoFileCase{"NoSpace", [](testing_support::ScriptedUi& ui) { ui.diskFree = 8; },
                   shell::MsgKind::Warning, shell::texts::NoSpaceForSettings},
        // A working directory that refuses every new file (read-only).
        NoFileCase{"FolderRefusesTheFile",
                   [](testing_support::ScriptedUi&) {
                     os::SaveCalls& c = os::SaveSystemCalls();
                     c.open = [real = c.open](const char* path, int flags, mode_t mode) {
                       if ((flags & O_CREAT) != 0) {
                         errno = EROFS;
                         return -1;
                       }
                       return real(path, flags, mode);
                     };
                   },
                   shell::MsgKind::Warning, shell::texts::SettingsNotCreated},
        // Something that is no file stands under the file's name: the error box, as before.
        NoFileCase{"DirectoryInTheWay",
                   [](testing_support::ScriptedUi&) {
                     std::filesystem::create_directory(shell::SettingsFileName);
                   },
                   shell::MsgKind::Error, shell::texts::SettingsDamaged}),
    [](const ::testing::TestParamInfo<NoFileCase>& info) { return std::string(info.param.name); });

}  // namespace
