// The board view of the main window: the picture, the colour menu and the status bar, and
// the placement of a mark with its consequences.
#pragma once

#include <string>

#include "game/computer.h"
#include "game/game_state.h"
#include "platform/image.h"
#include "platform/popup_menu.h"
#include "platform/status_bar.h"

namespace view {

// The status text after a move: first the side to move and the number of marks, then the
// two scores appended.
void WriteStatusMove(platform::StatusBar& bar, int32_t sideToMove, int32_t moveCount);
void AppendStatusScores(platform::StatusBar& bar, int32_t crossScore, int32_t noughtScore);

std::string EndOfGameText(int32_t crossScore, int32_t noughtScore);

class BoardView final : public game::MarkPlacer {
 public:
  BoardView(game::GameState& game, platform::Image& image, platform::StatusBar& statusBar,
            platform::PopupMenu& colourMenu);

  platform::Canvas& GetCanvas() { return image_.GetCanvas(); }

  // Opens the colour menu at the mouse cursor for the drawn cell in MarkCell, with the
  // colours taken in that cell disabled; all items are enabled again afterwards.
  void OpenColourMenu();

  // The one path by which a mark enters the board, for the user and the computer alike.
  void PlaceMark() override;

 private:
  game::GameState& g_;
  platform::Image& image_;
  platform::StatusBar& statusBar_;
  platform::PopupMenu& colourMenu_;
};

}  // namespace view
