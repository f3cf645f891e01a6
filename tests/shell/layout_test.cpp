// The one layout of the windows and the command table that the front ends are built from.
#include "shell/layout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <string>
#include <utility>
#include <vector>

#include "shell/commands.h"
#include "shell/settings.h"
#include "shell/window_table.h"
#include "tests/support.h"

namespace {

namespace layout = shell::layout;
using layout::Rect;

// The fractional factors matter most here, since they turn whole sizes into fractions of a pixel
// whose rounding can open a gap or push an edge out of its window.
const double kScales[] = {1, 1.25, 1.5, 1.75, 2, 3};

bool Inside(const Rect& r, const Rect& area) {
  return r.width > 0 && r.height > 0 && r.x >= area.x && r.y >= area.y &&
         r.Right() <= area.Right() && r.Bottom() <= area.Bottom();
}

// Each control of the table that leaves the rectangle it must lie in, or has no size, at one
// of the scales, as "window: control".
std::vector<std::string> ControlsOutside(const std::vector<shell::WindowControls>& table) {
  std::vector<std::string> outside;
  for (const shell::WindowControls& w : table) {
    for (const shell::PlacedControl& c : w.controls) {
      const bool inClient = Inside(c.within, {0, 0, w.window.client.width, w.window.client.height});
      bool inside = inClient;
      for (const double s : kScales) {
        inside = inside && Inside(layout::Scaled(c.place, s), layout::Scaled(c.within, s));
      }
      if (!inside) {
        outside.push_back(std::string(w.name) + ": " + c.name);
      }
    }
  }
  return outside;
}

TEST(Layout, EveryControlOfEveryWindowLiesInsideItAtEveryScale) {
  const std::vector<shell::WindowControls> table = shell::WindowTable();
  ASSERT_EQ(table.size(), 4u);
  EXPECT_EQ(table[0].controls.size(), 3 + layout::ToolButtons.size());
  EXPECT_EQ(table[3].controls.size(), shell::SettingCount + 2);  // the delay's label, the button
  EXPECT_EQ(ControlsOutside(table), std::vector<std::string>{});
}

// A fourth setting whose box stands below the last one without the dialog growing: the check
// names it, and nothing else.
TEST(Layout, ASettingWhoseBoxLeavesTheDialogIsFound) {
  std::vector<shell::SettingText> settings(shell::kSettings.begin(), shell::kSettings.end());
  shell::SettingText fourth = shell::kSettings.back();
  fourth.name = "fourth";
  fourth.control = {0, layout::SettingsDialog.client.height - 16, layout::AnyLineBox.width, 17};
  settings.push_back(fourth);
  EXPECT_EQ(ControlsOutside(shell::WindowTable(settings)),
            std::vector<std::string>{"settings dialog: fourth"});
}

TEST(Layout, NeighboursStillTouchAtEveryScale) {
  for (const double s : kScales) {
    SCOPED_TRACE(s);
    // The tool buttons stand side by side, the picture between the tool bar and the status bar.
    for (size_t i = 1; i < layout::ToolButtons.size(); ++i) {
      // Equality is exact: a gap or an overlap of a single pixel between neighbours fails.
      EXPECT_EQ(layout::Scaled(layout::ToolButtons[i - 1].place, s).Right(),
                layout::Scaled(layout::ToolButtons[i].place, s).x);
    }
    EXPECT_EQ(layout::Scaled(layout::Picture, s).y, layout::Scaled(layout::ToolBarHeight, s));
    EXPECT_EQ(layout::Scaled(layout::Picture, s).Bottom(), layout::Scaled(layout::StatusBar, s).y);
    EXPECT_EQ(layout::Scaled(layout::StatusBar, s).Bottom(),
              layout::Scaled(layout::Main.client.height, s));
  }
}

TEST(Layout, TheMainClientAreaHoldsThePictureAsDrawnAtEveryScale) {
  EXPECT_EQ(layout::MainClient(1), layout::Main.client);
  for (const double s : kScales) {
    SCOPED_TRACE(s);
    const layout::Size client = layout::MainClient(s);
    EXPECT_EQ(client.width, layout::Scaled(layout::Picture.width, s));
    // Top and height of the picture are rounded apart and then added, which can differ from
    // rounding their sum: 10 and 10 at 1.25 give 13 + 13 = 26, but 20 gives 25.
    EXPECT_EQ(client.height - layout::Scaled(layout::StatusBarHeight, s),
              layout::Scaled(layout::Picture.y, s) + layout::Scaled(layout::Picture.height, s));
  }
}

TEST(Layout, ScalingRoundsToTheNearestPixel) {
  EXPECT_EQ(layout::Scaled(993, 1.0), 993);
  EXPECT_EQ(layout::Scaled(993, 1.5), 1490);  // 1489.5
  EXPECT_EQ(layout::Scaled(529, 1.25), 661);  // 661.25
  EXPECT_EQ(layout::Scaled(11, 1.75), 19);    // 19.25
  // Only the left edge needs rounding here: 23 * 1.5 = 34.5 goes up to 35, while 2, 28 and 22
  // become exactly 3, 42 and 33.
  EXPECT_EQ(layout::Scaled(Rect{23, 2, 28, 22}, 1.5), (Rect{35, 3, 42, 33}));
}

TEST(SettingsFile, ALineTakesItsCharactersAndTheLineEnd) {
  const std::pair<int32_t, int64_t> cases[] = {{0, 3},  {9, 3},          {10, 4},        {120, 5},
                                               {-1, 4}, {INT32_MAX, 12}, {INT32_MIN, 13}};
  for (const auto& [value, bytes] : cases) {
    EXPECT_EQ(shell::LineBytes(value), bytes) << value;
  }
}

// A row of a settings table of the kind, the new file's value and the range.
shell::SettingText Row(shell::SettingKind kind, int32_t newFile, int32_t low, int32_t high) {
  shell::SettingText t = shell::kSettings[0];
  t.kind = kind;
  t.newFile = newFile;
  t.low = low;
  t.high = high;
  return t;
}

// The room the load and the dialog ask for follows the table: a new file's lines, and the
// shortest lines the dialog writes.
TEST(SettingsFile, TheRoomAskedForFollowsTheTable) {
  using shell::SettingKind;
  const shell::SettingText delay = Row(SettingKind::Number, 1, 0, 120);
  const shell::SettingText box = Row(SettingKind::TickBox, 0, 0, 1);
  struct Case {
    std::vector<shell::SettingText> table;
    int64_t newFile;
    int64_t shortest;
  };
  const Case cases[] = {
      {{delay, box, box}, 9, 9},
      {{delay, box, box, box}, 12, 12},
      {{Row(SettingKind::Number, 10, 10, 120), box, box}, 10, 10},
      {{Row(SettingKind::Number, -7, -120, -5), box}, 7, 7},
      {{Row(SettingKind::Number, 0, -3, 5), box}, 6, 6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.table.size());
    EXPECT_EQ(shell::NewFileBytesOf(c.table), c.newFile);
    EXPECT_EQ(shell::ShortestFileBytesOf(c.table), c.shortest);
  }
}

// The room a new file needs is the size of the file the load creates.
TEST(SettingsFile, ANewFileTakesTheRoomTheLoadAsksFor) {
  testing_support::TempDir dir;
  shell::SaveSettingsFile(shell::NewFileSettings);
  EXPECT_EQ(static_cast<int64_t>(testing_support::ReadFile(shell::SettingsFileName).size()),
            shell::NewFileBytes);
}

// The file the tests write and expect, from their one helper.
TEST(SettingsFile, TheTestsWriteEachSettingOnItsLineEndedByCrLf) {
  const std::string file = testing_support::SettingsFile({5, 1, 0});
  EXPECT_EQ(file.substr(0, 9), "5\r\n1\r\n0\r\n");
  EXPECT_EQ(static_cast<size_t>(std::count(file.begin(), file.end(), '\n')), shell::SettingCount);
  EXPECT_EQ(testing_support::SettingsFile({.DisplayDelay = -12}).substr(0, 5), "-12\r\n");
}

TEST(Commands, MenusHoldTheirCommandsInTableOrder) {
  using shell::Command;
  // Comparing vectors checks the order as well as the members, so moving a command within its menu
  // fails here.
  EXPECT_EQ(shell::MenuItems(shell::Menu::Game),
            (std::vector<Command>{Command::NewGame, Command::ShowLines, Command::Settings,
                                  Command::Close}));
  EXPECT_EQ(shell::MenuItems(shell::Menu::Help),
            (std::vector<Command>{Command::Help, Command::About}));
  EXPECT_TRUE(shell::MenuItems(shell::Menu::None).empty());
}

TEST(Commands, KeyNames) {
  EXPECT_STREQ(shell::KeyName(shell::KeyF1), "F1");
  EXPECT_STREQ(shell::KeyName(shell::KeyF12), "F12");
  // Codes just outside F1 to F12 must give an empty string and not a null pointer, which
  // EXPECT_STREQ would tell apart.
  EXPECT_STREQ(shell::KeyName(shell::KeyF1 - 1), "");
  EXPECT_STREQ(shell::KeyName(shell::KeyF12 + 1), "");
}

}  // namespace
