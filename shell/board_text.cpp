/*
 * Turns board cells into spoken phrases, into boxes of the picture and into places of a
 * nine-column keyboard grid, all worked out from a cell's Col, Row, Layer and Colour. The phrases
 * that name a cell go through CellPlaceText, so it sounds the same in each of them. No state is
 * kept here: MarkNews compares the board with a snapshot its caller owns. Cell fields and indexes
 * go unchecked into arrays and sums, so callers must keep them in range.
 */
#include "shell/board_text.h"

#include "shell/convert.h"
#include "shell/language.h"
#include "shell/texts.h"

namespace shell {

namespace {

const char* ValueWord(int32_t value) {
  if (value == game::Nought) {
    return Tr(texts::NoughtWord);
  }
  if (value == game::Cross) {
    return Tr(texts::CrossWord);
  }
  return "";
}

}  // namespace

std::string CellPlaceText(const game::Cell& cell) {
  return std::string(Tr(texts::GridShortNames[cell.Layer])) + " " + IntToStr(cell.Row + 1) + " " +
         IntToStr(cell.Col + 1);
}

std::string BoardCellPlaceText(const game::Cell& cell) {
  return CellPlaceText(cell) + " " + Tr(texts::ColourNames[cell.Colour]);
}

std::string CellText(const game::GameState& game, const game::Cell& cell) {
  std::string marks;
  for (int32_t c = 0; c <= 2; ++c) {
    const int32_t value = game.Board[game::CellIndex(cell.Col, cell.Row, cell.Layer, c)];
    if (value == game::Empty) {
      continue;
    }
    // The first mark opens the sentence and takes the caption form of its colour; later ones
    // follow a comma.
    marks += marks.empty() ? std::string(Tr(texts::ColourCaptions[c]))
                           : std::string(", ") + Tr(texts::ColourNames[c]);
    marks += std::string(" ") + ValueWord(value);
  }
  return CellPlaceText(cell) + ". " + (marks.empty() ? Tr(texts::EmptyCellWords) : marks + ".");
}

std::string MarkText(const game::Cell& cell, int32_t side) {
  return std::string(side == game::Cross ? Tr(texts::CrossPlaced) : Tr(texts::NoughtPlaced)) +
         BoardCellPlaceText(cell);
}

std::string LineText(int32_t side, const std::array<game::Cell, 3>& cells) {
  std::string text = side == game::Cross ? Tr(texts::CrossLine) : Tr(texts::NoughtLine);
  for (size_t i = 0; i < cells.size(); ++i) {
    if (i != 0) {
      text += ' ';
    }
    text += BoardCellPlaceText(cells[i]) + ".";
  }
  return text;
}

std::string ColourMenuText(const game::Cell& cell) {
  return Tr(texts::ColourMenuName) + CellPlaceText(cell);
}

std::string BoardColumnText(int32_t column) {
  // Columns run 0 to 8 over the three grids: 7 gives grid 7 / 3 = 2 and column 7 % 3 + 1 = 2.
  return Tr(texts::GridNames[column / 3]) + std::string(Tr(texts::ColumnOfGrid)) +
         IntToStr(column % 3 + 1);
}

Box CellBox(const game::Cell& cell) {
  const int32_t left = 40 + 320 * cell.Layer + 80 * cell.Col;
  // Each column to the right lies 60 px higher, as the grid lines slant. Layer 1, Row 2, Col 1
  // gives left 40 + 320 + 80 = 440 and top 150 + 120 - 60 = 210.
  return Box{left, 150 + 60 * cell.Row - 60 * cell.Col, 80, 121};
}

Point CellCentre(const game::Cell& cell) {
  const Box box = CellBox(cell);
  return Point{box.Left + 40, box.Top + 60};
}

int GridIndex(const game::Cell& cell) {
  // GridCell undoes this, except for Colour: Layer 2, Row 1, Col 0 gives 9 + 6 + 0 = 15, and 15
  // splits back into row 1, column 6.
  return cell.Row * GridColumns + cell.Layer * 3 + cell.Col;
}

game::Cell GridCell(int index) {
  const int column = index % GridColumns;
  return game::Cell{column % 3, index / GridColumns, column / 3, 0};
}

int GridStep(int index, GridMove move) {
  const int column = index % GridColumns;
  switch (move) {
    case GridMove::Left:
      // Sideways moves test the column, not the index, so the focus can't slip from the end of one
      // row into the next.
      return column > 0 ? index - 1 : index;
    case GridMove::Right:
      return column < GridColumns - 1 ? index + 1 : index;
    case GridMove::Up:
      return index >= GridColumns ? index - GridColumns : index;
    case GridMove::Down:
      return index < GridCells - GridColumns ? index + GridColumns : index;
    case GridMove::Home:
      return index - column;
    case GridMove::End:
      return index - column + GridColumns - 1;
  }
  return index;
}

std::string MarkNews(const game::GameState& game, std::array<int32_t, game::CellCount>& shown,
                     bool computersAnswer) {
  std::string news;
  for (int i = 0; i < game::CellCount; ++i) {
    if (game.Board[i] == shown[static_cast<size_t>(i)]) {
      continue;
    }
    // The loop never stops early, since the whole snapshot must catch up with the board. A cell
    // that became Empty is recorded silently, and if several marks are new, the one with the
    // highest index is told.
    shown[static_cast<size_t>(i)] = game.Board[i];
    if (game.Board[i] != game::Empty) {
      news = MarkText(game::CellAt(i), game.Board[i]);
      if (computersAnswer) {
        news.insert(0, Tr(texts::ComputerAnswered));
      }
    }
  }
  return news;
}

}  // namespace shell
