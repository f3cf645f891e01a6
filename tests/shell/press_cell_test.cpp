#include "shell/press_cell.h"

#include <gtest/gtest.h>

#include <functional>

#include "shell/board_text.h"
#include "tests/support.h"

namespace {

using testing_support::GameTest;

// Every drawn cell pressed places the mark chosen in its colour menu in that cell, and the
// mouse's last position counts again afterwards.
TEST_F(GameTest, PressedCellTakesTheMarkAndTheMouseComesBack) {
  state.InUse.ComputerOff = 1;
  for (int layer = 0; layer < 3; ++layer) {
    for (int row = 0; row < 3; ++row) {
      for (int col = 0; col < 3; ++col) {
        SCOPED_TRACE(testing::Message() << "col " << col << " row " << row << " layer " << layer);
        const int colour = (col + row + layer) % 3;
        const game::Cell cell{col, row, layer, colour};
        program->MouseMove(5, 7);
        ui.popupChoices.push_back(colour);
        const int32_t side = state.SideToMove;
        const size_t menus = ui.popups.size();
        shell::PressCell(*program, cell);
        ASSERT_EQ(ui.popups.size(), menus + 1);
        EXPECT_EQ(state.At(cell), side);
        EXPECT_EQ(state.CursorX, 5);
        EXPECT_EQ(state.CursorY, 7);
      }
    }
  }
  EXPECT_EQ(state.MoveCount, 27);
}

// A colour menu dismissed places nothing; the mouse's position comes back all the same.
TEST_F(GameTest, PressedCellWithTheMenuDismissedPlacesNothing) {
  program->MouseMove(900, 20);
  shell::PressCell(*program, game::Cell{2, 1, 0, 0});
  ASSERT_EQ(ui.popups.size(), 1u);
  EXPECT_EQ(state.MoveCount, 0);
  EXPECT_EQ(state.CursorX, 900);
  EXPECT_EQ(state.CursorY, 20);
}

// The mouse moved over the picture while the colour menu was open: its new position stays.
class MouseDuringMenu : public testing_support::ScriptedUi {
 public:
  int Popup(const std::vector<shell::MenuItem>& items, shell::Point screen) override {
    if (onPopup) {
      onPopup();
    }
    return ScriptedUi::Popup(items, screen);
  }
  std::function<void()> onPopup;
};

TEST(PressCell, MouseMovedMeanwhileKeepsItsNewPosition) {
  testing_support::TempDir dir;
  MouseDuringMenu ui;
  game::GameState state;
  shell::Program program(state, ui);
  program.MouseMove(5, 7);
  ui.onPopup = [&program] { program.MouseMove(300, 400); };
  ui.popupChoices.push_back(1);
  const game::Cell cell{0, 2, 1, 1};
  shell::PressCell(program, cell);
  EXPECT_EQ(state.At(cell), game::Nought);
  EXPECT_EQ(state.CursorX, 300);
  EXPECT_EQ(state.CursorY, 400);
}

}  // namespace
