#include "shell/board_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/game_state.h"
#include "shell/board_picture.h"
#include "tests/support.h"

namespace {

using game::Cell;

TEST(CellText, SaysThePlaceAndEveryColour) {
  game::GameState state;
  state.Board[game::CellIndex(1, 0, 0, 0)] = game::Nought;
  state.Board[game::CellIndex(1, 0, 0, 2)] = game::Cross;
  // A mark in the neighbouring cells must not leak into the text.
  state.Board[game::CellIndex(1, 0, 1, 1)] = game::Cross;
  state.Board[game::CellIndex(0, 0, 0, 1)] = game::Nought;
  EXPECT_EQ(shell::CellText(state, Cell{1, 0, 0, 0}), "левая 1 2. Красный нолик, синий крестик.");
  EXPECT_EQ(shell::CellText(state, Cell{2, 2, 2, 0}), "правая 3 3. Пусто.");
  state.Board[game::CellIndex(2, 2, 2, 2)] = game::Nought;
  EXPECT_EQ(shell::CellText(state, Cell{2, 2, 2, 0}), "правая 3 3. Синий нолик.");
}

TEST(CellText, NamesGridsRowsAndColumnsInTheirOrder) {
  struct Case {
    Cell cell;
    const char* place;
  };
  const Case cases[] = {
      {{0, 0, 0, 0}, "левая 1 1"},
      {{1, 1, 1, 0}, "средняя 2 2"},
      {{2, 0, 1, 0}, "средняя 1 3"},
      {{0, 2, 2, 0}, "правая 3 1"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(shell::CellPlaceText(c.cell), c.place);
  }
  EXPECT_EQ(shell::ColourMenuText(Cell{1, 1, 1, 0}), "Цвет нолика, средняя 2 2");
  EXPECT_EQ(shell::MarkText(Cell{0, 2, 2, 2}, game::Cross), "Крестик, правая 3 1 синий");
  EXPECT_EQ(shell::MarkText(Cell{2, 0, 0, 1}, game::Nought), "Нолик, левая 1 3 зелёный");
  EXPECT_EQ(shell::BoardColumnText(0), "левая сетка, столбец 1");
  EXPECT_EQ(shell::BoardColumnText(5), "средняя сетка, столбец 3");
  EXPECT_EQ(shell::BoardColumnText(6), "правая сетка, столбец 1");
}

// Every point that the hit test gives to a cell lies in that cell's box, and the centre of the
// box is the cell's own point.
TEST(CellBox, HoldsEveryPointOfItsCellAndItsCentrePicksIt) {
  int points[3][3][3] = {};
  for (int y = 0; y < shell::PictureHeight; ++y) {
    for (int x = 0; x < shell::PictureWidth; ++x) {
      const std::optional<Cell> cell = shell::PickCell(x, y);
      if (!cell) {
        continue;
      }
      const shell::Box box = shell::CellBox(*cell);
      ASSERT_TRUE(x >= box.Left && x < box.Left + box.Width && y >= box.Top &&
                  y < box.Top + box.Height)
          << x << "," << y;
      ++points[cell->Layer][cell->Row][cell->Col];
    }
  }
  for (int layer = 0; layer <= 2; ++layer) {
    for (int row = 0; row <= 2; ++row) {
      for (int col = 0; col <= 2; ++col) {
        const Cell cell{col, row, layer, 0};
        const shell::Point centre = shell::CellCentre(cell);
        EXPECT_EQ(shell::PickCell(centre.X, centre.Y), cell);
        // Most of the box is the cell's own: a parallelogram fills half of its bounding box.
        EXPECT_GE(points[layer][row][col], 80 * 60 - 80);
      }
    }
  }
  EXPECT_EQ(shell::CellBox(Cell{0, 0, 0, 0}), (shell::Box{40, 150, 80, 121}));
  EXPECT_EQ(shell::CellBox(Cell{2, 0, 2, 0}), (shell::Box{840, 30, 80, 121}));
}

// The grid holds every drawn cell once, row by row, each row of nine left to right in the
// picture over the three grids.
TEST(Grid, ListsTheDrawnCellsInRowsOfNineLeftToRight) {
  std::vector<int> seen(shell::GridCells, 0);
  for (int i = 0; i < shell::GridCells; ++i) {
    const Cell cell = shell::GridCell(i);
    EXPECT_EQ(cell.Colour, 0) << i;
    EXPECT_EQ(cell.Row, i / shell::GridColumns) << i;
    ASSERT_EQ(shell::GridIndex(cell), i);
    ++seen[static_cast<size_t>(game::CellIndex(cell.Col, cell.Row, cell.Layer, 0) / 3)];
    if (i % shell::GridColumns > 0) {
      EXPECT_GT(shell::CellCentre(cell).X, shell::CellCentre(shell::GridCell(i - 1)).X) << i;
    }
  }
  EXPECT_EQ(seen, std::vector<int>(shell::GridCells, 1));
}

// A move goes one cell along the row of nine, from one grid into the next, or one row up or
// down, or to a row's end; the grid's edges hold.
TEST(Grid, MovesOneCellAndStopsAtTheEdges) {
  using shell::GridMove;
  struct Case {
    int from;
    GridMove move;
    int to;
  };
  const Case cases[] = {
      {0, GridMove::Right, 1},   {2, GridMove::Right, 3},  {3, GridMove::Left, 2},
      {8, GridMove::Right, 8},   {9, GridMove::Left, 9},   {0, GridMove::Left, 0},
      {4, GridMove::Down, 13},   {22, GridMove::Down, 22}, {13, GridMove::Up, 4},
      {4, GridMove::Up, 4},      {13, GridMove::Home, 9},  {13, GridMove::End, 17},
      {26, GridMove::Right, 26}, {18, GridMove::Home, 18}, {26, GridMove::End, 26},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(shell::GridStep(c.from, c.move), c.to) << c.from << " " << static_cast<int>(c.move);
  }
}

// The news told after a status change: the mark just placed, the computer's with its prefix,
// nothing once told or when marks leave the board.
TEST(MarkNews, TellsTheMarkJustPlacedOnce) {
  game::GameState state;
  std::array<int32_t, game::CellCount> shown{};
  EXPECT_EQ(shell::MarkNews(state, shown, false), "");
  const Cell nought{1, 0, 0, 2};
  state.At(nought) = game::Nought;
  EXPECT_EQ(shell::MarkNews(state, shown, false), shell::MarkText(nought, game::Nought));
  EXPECT_EQ(shell::MarkNews(state, shown, false), "");
  const Cell cross{2, 2, 1, 0};
  state.At(cross) = game::Cross;
  EXPECT_EQ(shell::MarkNews(state, shown, true), "Ответ: Крестик, средняя 3 3 красный");
  game::ResetBoard(state);
  EXPECT_EQ(shell::MarkNews(state, shown, false), "");
  EXPECT_EQ(shown, (std::array<int32_t, game::CellCount>{}));
}

class CellTextInGame : public testing_support::GameTest {};

// The news as a front end takes it at each change of the status text: the user's mark, then
// the computer's answer with its prefix; with the computer off, each mark without one.
TEST_F(CellTextInGame, NewsOfAMoveNamesTheComputersAnswer) {
  std::array<int32_t, game::CellCount> shown{};
  std::vector<std::string> news;
  ui.onStatus = [&] {
    news.push_back(shell::MarkNews(state, shown, program->ComputerAnswering()));
  };
  Play(1, 1, 1, 1);
  EXPECT_EQ(news, (std::vector<std::string>{"Нолик, средняя 2 2 зелёный",
                                            "Ответ: Крестик, правая 3 3 синий"}));
  EXPECT_FALSE(program->ComputerAnswering());
  news.clear();
  state.InUse.ComputerOff = 1;
  Play(0, 0, 0, 0);
  Play(0, 0, 0, 1);
  EXPECT_EQ(news,
            (std::vector<std::string>{"Нолик, левая 1 1 красный", "Крестик, левая 1 1 зелёный"}));
}

TEST_F(CellTextInGame, FollowsTheMovesOfBothSides) {
  Play(1, 1, 1, 1);
  EXPECT_EQ(shell::CellText(state, Cell{1, 1, 1, 0}), "средняя 2 2. Зелёный нолик.");
  // The computer's cross is somewhere on the board, and its cell says so.
  int crosses = 0;
  for (int i = 0; i < game::CellCount; ++i) {
    if (state.Board[i] == game::Cross) {
      ++crosses;
      const std::string text = shell::CellText(state, game::CellAt(i));
      EXPECT_NE(text.find(std::string(" крестик")), std::string::npos) << text;
    }
  }
  EXPECT_EQ(crosses, 1);
}

// A speech synthesizer reads a colon or a dash aloud as a word of its own: the words of the
// board hold only commas and full stops, in every kind of cell over a whole game.
TEST_F(CellTextInGame, HoldNoPunctuationThatIsReadAloud) {
  std::array<int32_t, game::CellCount> shown{};
  std::vector<std::string> texts;
  for (int32_t c = 0; c < 9; ++c) {
    texts.push_back(shell::BoardColumnText(c));
  }
  for (int move = 0; move < 20 && state.MoveCount < game::FullBoardMoves; ++move) {
    for (int i = 0; i < game::CellCount; ++i) {
      if (state.Board[i] == game::Empty) {
        const Cell free = game::CellAt(i);
        Play(free.Col, free.Row, free.Layer, free.Colour);
        break;
      }
    }
    texts.push_back(shell::MarkNews(state, shown, program->ComputerAnswering()));
    for (int i = 0; i < game::CellCount; i += 3) {
      const Cell cell = game::CellAt(i);
      texts.push_back(shell::CellText(state, cell));
      texts.push_back(shell::ColourMenuText(cell));
      texts.push_back(shell::MarkText(cell, game::Cross));
    }
  }
  for (const std::string& text : texts) {
    for (const char* mark : {":", "—", "–", ";", "(", "\"", "«"}) {
      EXPECT_EQ(text.find(mark), std::string::npos) << text;
    }
  }
}

}  // namespace
