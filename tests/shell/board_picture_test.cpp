/*
 * Checks the board's picture both ways: where grids and marks are painted for a cell, and which
 * cell a point of the picture belongs to. The grid tests read pixels of a picture holding empty
 * grids, while the mark tests draw one mark through a canvas and look at either its recorded
 * operations or the pixels. The hit tests need no picture. They all share one geometry: layer n
 * starts at x = 40 + 320n, columns are 80 pixels wide, rows are 60 high, and row lines climb 3
 * pixels for every 4 to the right.
 */
#include "shell/board_picture.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "game/game_state.h"
#include "shell/canvas.h"
#include "tests/support.h"

namespace {

using game::Cell;
using shell::CanvasOp;
using testing_support::EmptyGridsPicture;
using testing_support::kBlack;
using testing_support::kWhite;

TEST(Grids, EndPointsAndCornersFollowTheLineConvention) {
  const shell::Pixmap image = EmptyGridsPicture();
  for (int layer = 0; layer <= 2; ++layer) {
    const int x0 = 40 + 320 * layer;
    SCOPED_TRACE(layer);
    // Slanted lines: start painted, end (on the right edge) left to the vertical line, which
    // stops below it: the top-right corner is painted by neither line.
    EXPECT_EQ(image.Pixel(x0 + 240, 30), kWhite);
    EXPECT_EQ(image.Pixel(x0 + 239, 30), kWhite);
    EXPECT_EQ(image.Pixel(x0 + 240, 31), kBlack);
    for (int i = 0; i <= 3; ++i) {
      EXPECT_EQ(image.Pixel(x0, 210 + 60 * i), kBlack) << "slanted line start " << i;
      EXPECT_EQ(image.Pixel(x0 + 120, 120 + 60 * i), kBlack) << "slanted line middle " << i;
      // Vertical line i from 211 - 60i down to 391 - 60i, end excluded.
      const int x = x0 + 80 * i;
      EXPECT_EQ(image.Pixel(x, 211 - 60 * i), kBlack) << "vertical start " << i;
      EXPECT_EQ(image.Pixel(x, 389 - 60 * i), kBlack) << "vertical last " << i;
      EXPECT_EQ(image.Pixel(x, 391 - 60 * i), kWhite) << "vertical end " << i;
    }
    // The bottom-right corner: slanted line 3 ends there, and vertical line 3 paints it as
    // its last pixel.
    EXPECT_EQ(image.Pixel(x0 + 240, 210), kBlack);
    EXPECT_EQ(image.Pixel(x0 + 240, 211), kWhite);
    EXPECT_EQ(image.Pixel(x0 + 241, 210), kWhite);
    // Nothing beside the grid.
    EXPECT_EQ(image.Pixel(x0 - 1, 300), kWhite);
    EXPECT_EQ(image.Pixel(x0 + 241, 120), kWhite);
  }
}

TEST(Grids, LayersAreShiftedCopies) {
  const shell::Pixmap image = EmptyGridsPicture();
  // The third strip may be cut short by the picture's right edge, hence the width check; the
  // second has none, so the picture must be at least 640 wide. ASSERT stops at the first differing
  // pixel instead of reporting thousands.
  for (int y = 0; y < image.Height(); ++y) {
    for (int x = 0; x < 320; ++x) {
      ASSERT_EQ(image.Pixel(x, y), image.Pixel(x + 320, y)) << x << "," << y;
      if (x + 640 < image.Width()) {
        ASSERT_EQ(image.Pixel(x, y), image.Pixel(x + 640, y)) << x << "," << y;
      }
    }
  }
}

// Returns the operations in drawing order. The callback has to be set before DrawMark, or the list
// stays empty.
std::vector<CanvasOp> Record(const Cell& cell, int32_t side) {
  shell::Pixmap image(shell::PictureWidth, shell::PictureHeight);
  shell::Canvas canvas(image);
  std::vector<CanvasOp> ops;
  canvas.SetCopy([&](const CanvasOp& op) { ops.push_back(op); });
  shell::DrawMark(canvas, cell, side);
  return ops;
}

struct MarkCase {
  Cell cell;
  int32_t side;
  std::vector<int> coords;  // two strokes (x1 y1 x2 y2 each) or one ellipse box
};

void PrintTo(const MarkCase& c, std::ostream* os) {
  *os << (c.side == game::Cross ? "cross " : "nought ") << c.cell.Col << c.cell.Row << c.cell.Layer
      << c.cell.Colour;
}

class MarkCoordinates : public ::testing::TestWithParam<MarkCase> {};

TEST_P(MarkCoordinates, MatchTheWorkedValues) {
  const MarkCase& c = GetParam();
  const std::vector<CanvasOp> ops = Record(c.cell, c.side);
  std::vector<int> got;
  for (const CanvasOp& op : ops) {
    EXPECT_EQ(op.width, 3);
    EXPECT_EQ(op.pen, shell::MarkColour(c.cell.Colour));
    EXPECT_EQ(op.kind, c.side == game::Cross ? CanvasOp::Kind::Line : CanvasOp::Kind::Ellipse);
    got.insert(got.end(), {op.x1, op.y1, op.x2, op.y2});
  }
  // Comparing the flat list also checks the number of operations: a cross must give two lines (8
  // numbers), a nought one ellipse (4).
  EXPECT_EQ(got, c.coords);
}

// Cells are written column, row, layer, colour. The cross of cell 0,0,0 in colour 0 is centred on
// (50, 247) and reaches 5 pixels each way; each further colour moves it by (+30, -23), but a
// nought by (+29, -23). A column adds (+80, -60), a row 60 down. So cross {1, 2, 0, 1} is centred
// on (50 + 30 + 80, 247 - 23 - 60 + 120) = (160, 284).
INSTANTIATE_TEST_SUITE_P(
    Worked, MarkCoordinates,
    ::testing::Values(MarkCase{{0, 0, 0, 0}, game::Cross, {55, 252, 45, 242, 45, 252, 55, 242}},
                      MarkCase{{0, 0, 0, 1}, game::Cross, {85, 229, 75, 219, 75, 229, 85, 219}},
                      MarkCase{{0, 0, 0, 2}, game::Cross, {115, 206, 105, 196, 105, 206, 115, 196}},
                      MarkCase{{0, 0, 0, 0}, game::Nought, {43, 237, 60, 257}},
                      MarkCase{{0, 0, 0, 1}, game::Nought, {72, 214, 89, 234}},
                      MarkCase{{0, 0, 0, 2}, game::Nought, {101, 191, 118, 211}},
                      MarkCase{{1, 2, 0, 1}, game::Cross, {165, 289, 155, 279, 155, 289, 165, 279}},
                      MarkCase{{2, 0, 2, 2}, game::Nought, {901, 71, 918, 91}}));

TEST(Marks, CrossPixelsWithWidthThree) {
  shell::Pixmap image(shell::PictureWidth, shell::PictureHeight);
  shell::Canvas canvas(image);
  shell::DrawMark(canvas, Cell{0, 0, 0, 0}, game::Cross);
  EXPECT_EQ(canvas.PenWidth(), 3);
  EXPECT_EQ(image.Pixel(50, 247), testing_support::kRed) << "centre";
  // Stroke 1 starts at (55, 252), and its 3-pixel spot covers 54 to 56 by 251 to 253, corners
  // included.
  EXPECT_EQ(image.Pixel(56, 253), testing_support::kRed) << "spot around the start point";
  EXPECT_EQ(image.Pixel(57, 254), kWhite);
  // Stroke 1 heads for (45, 242) but its last spot is centred on (46, 243), so it reaches no
  // further than (45, 242).
  EXPECT_EQ(image.Pixel(44, 241), kWhite) << "no spot at the end point of stroke 1";
  EXPECT_EQ(image.Pixel(56, 241), kWhite) << "no spot at the end point of stroke 2";
}

// The black background makes the white inside a proof of filling; on a white picture an unfilled
// outline would pass as well.
TEST(Marks, NoughtIsFilledWhiteInsideItsColouredOutline) {
  shell::Pixmap image(shell::PictureWidth, shell::PictureHeight, shell::clBlack);
  shell::Canvas canvas(image);
  shell::DrawMark(canvas, Cell{2, 0, 2, 2}, game::Nought);
  EXPECT_EQ(image.Pixel(909, 81), kWhite) << "inside";
  EXPECT_EQ(image.Pixel(901, 81), testing_support::kBlue) << "left outline";
  EXPECT_EQ(image.Pixel(909, 71), testing_support::kBlue) << "top outline";
}

// Hit test: a point of the picture to a drawn cell, or a miss.
struct HitCase {
  int x, y;
  bool hit;
  int col = -1, row = -1, layer = -1;
};

void PrintTo(const HitCase& c, std::ostream* os) {
  *os << "(" << c.x << "," << c.y << ")";
}

class PickCellTest : public ::testing::TestWithParam<HitCase> {};

TEST_P(PickCellTest, MapsPointToCell) {
  const HitCase& c = GetParam();
  const std::optional<Cell> picked = shell::PickCell(c.x, c.y);
  // A miss has no cell to compare, and its col, row and layer stay at -1. For a hit the colour is
  // not compared.
  if (!c.hit) {
    EXPECT_FALSE(picked) << c.x << "," << c.y;
    return;
  }
  ASSERT_TRUE(picked) << c.x << "," << c.y;
  const Cell cell = *picked;
  EXPECT_EQ(cell.Col, c.col) << c.x << "," << c.y;
  EXPECT_EQ(cell.Row, c.row) << c.x << "," << c.y;
  EXPECT_EQ(cell.Layer, c.layer) << c.x << "," << c.y;
}

// With dx = x - (40 + 320 * layer), the column is dx / 80 and the row is (y - 210 + 3 * dx / 4) /
// 60, both rounded down. For (100, 225), dx is 60 and 15 + 45 = 60 gives row 1; one pixel higher
// gives 59, row 0. A point exactly on the bottom line, such as (44, 387) with 180, still counts as
// row 2, but the corner (40, 390) is a miss.
INSTANTIATE_TEST_SUITE_P(
    Points, PickCellTest,
    ::testing::Values(
        HitCase{39, 250, false}, HitCase{40, 210, true, 0, 0, 0}, HitCase{40, 269, true, 0, 0, 0},
        HitCase{40, 270, true, 0, 1, 0}, HitCase{40, 209, false}, HitCase{120, 200, true, 1, 0, 0},
        HitCase{119, 200, true, 0, 0, 0}, HitCase{44, 387, true, 0, 2, 0}, HitCase{44, 388, false},
        HitCase{100, 225, true, 0, 1, 0}, HitCase{100, 224, true, 0, 0, 0},
        HitCase{279, 31, true, 2, 0, 0}, HitCase{279, 209, true, 2, 2, 0},
        HitCase{279, 210, true, 2, 2, 0}, HitCase{279, 211, false}, HitCase{280, 100, false},
        HitCase{359, 200, false}, HitCase{360, 250, true, 0, 0, 1},
        HitCase{599, 100, true, 2, 1, 1}, HitCase{600, 100, false}, HitCase{679, 300, false},
        HitCase{680, 300, true, 0, 1, 2}, HitCase{919, 100, true, 2, 1, 2},
        HitCase{920, 100, false}, HitCase{992, 100, false}, HitCase{200, 100, true, 2, 0, 0},
        HitCase{200, 89, false}, HitCase{500, 389, false}, HitCase{440, 330, true, 1, 2, 1},
        // The band above and below the grids, corners on both edge lines included.
        HitCase{279, 30, false}, HitCase{40, 390, false}, HitCase{360, 390, false},
        HitCase{680, 390, false}, HitCase{0, 0, false}));

}  // namespace
