#include "game/computer.h"

#include "game/count.h"

namespace game {

void ComputerMove(GameState& g, MarkPlacer& placer) {
  const int32_t savedCross = g.CrossScore;
  const int32_t savedNought = g.NoughtScore;
  for (int32_t i = 0; i < CellCount; ++i) {
    if (g.Board[i] != Empty) {
      g.MoveValues[i] = -1;
      continue;
    }
    g.ComputerChoice = CellAt(i);
    g.Board[i] = Cross;
    CountLines(g, CountProbe);
    g.MoveValues[i] = (g.CrossScore - savedCross) * 400 + g.CrossTwoLines * 20 + g.CrossOneLines;
    g.Board[i] = Empty;
  }
  // Equal values never replace: the last Empty cell of the scan keeps a shared best value,
  // otherwise the lowest index with the best value wins.
  for (int32_t i = 0; i < CellCount; ++i) {
    if (g.MoveValues[CellIndex(g.ComputerChoice)] < g.MoveValues[i]) {
      g.ComputerChoice = CellAt(i);
    }
  }
  g.CrossScore = savedCross;
  g.NoughtScore = savedNought;
  g.ComputerMoving = 1;
  placer.PlaceMark();
}

}  // namespace game
