// The one layout of the windows and the command table that the front ends are built from.
#include "shell/layout.h"

#include <gtest/gtest.h>

#include <vector>

#include "shell/commands.h"

namespace {

namespace layout = shell::layout;
using layout::Rect;

// The fractional factors matter most here, since they turn whole sizes into fractions of a pixel
// whose rounding can open a gap or push an edge out of its window.
const double kScales[] = {1, 1.25, 1.5, 1.75, 2, 3};

// Right and bottom edges are exclusive, so a control flush with the window's border still fits,
// while one without width or height fails.
bool Inside(const Rect& r, int width, int height) {
  return r.x >= 0 && r.y >= 0 && r.width > 0 && r.height > 0 && r.Right() <= width &&
         r.Bottom() <= height;
}

TEST(Layout, EveryControlLiesInsideItsWindowAtEveryScale) {
  struct Case {
    const char* name;
    Rect control;
    layout::Size client;
  };
  const Case cases[] = {
      {"picture", layout::Picture, layout::Main.client},
      {"status bar", layout::StatusBar, layout::Main.client},
      {"delay edit", layout::DelayEdit, layout::SettingsDialog.client},
      {"delay label", layout::DelayLabel, layout::SettingsDialog.client},
      {"computer box", layout::ComputerOffBox, layout::SettingsDialog.client},
      {"any-line box", layout::AnyLineBox, layout::SettingsDialog.client},
      {"accept button", layout::AcceptButton, layout::SettingsDialog.client},
  };
  for (const double s : kScales) {
    SCOPED_TRACE(s);
    for (const Case& c : cases) {
      // Window and control are scaled and rounded in separate calls, so a control that fits at
      // scale 1 could still stick out by a pixel at another.
      const layout::Size client = layout::Scaled(c.client, s);
      EXPECT_TRUE(Inside(layout::Scaled(c.control, s), client.width, client.height)) << c.name;
    }
    // Buttons are held to the height of the tool bar and not of the whole client area, so none may
    // reach down into the picture.
    for (const layout::ToolButton& b : layout::ToolButtons) {
      EXPECT_TRUE(Inside(layout::Scaled(b.place, s), layout::Scaled(layout::Main.client.width, s),
                         layout::Scaled(layout::ToolBarHeight, s)));
    }
  }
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
