/*
 * Empties the board and gives noughts the turn; scores and MoveCount stay untouched.
 */
#include "game/game_state.h"

namespace game {

void ResetBoard(GameState& g) {
  for (int32_t& cell : g.Board) {
    cell = Empty;
  }
  g.SideToMove = Nought;
}

}  // namespace game
