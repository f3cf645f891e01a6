#include "shell/board_picture.h"

#include <cmath>

namespace shell {

Color MarkColour(int32_t colour) {
  switch (colour) {
    case 0:
      return clRed;
    case 1:
      return clGreen;
    default:
      return clBlue;
  }
}

void DrawGrids(Canvas& canvas) {
  canvas.SetPenWidth(1);
  for (int i = 0; i <= 3; ++i) {
    for (int layer = 0; layer <= 2; ++layer) {
      const int x0 = 40 + 320 * layer;
      canvas.SetPenColor(clBlack);
      canvas.MoveTo(x0, 210 + 60 * i);
      canvas.LineTo(x0 + 240, 30 + 60 * i);
      // The column line starts one pixel below the slanted top line and ends one past its last
      // painted pixel, because LineTo leaves its end point out: for i = 0 it paints y 211 to 390.
      canvas.MoveTo(x0 + 80 * i, 211 - 60 * i);
      canvas.LineTo(x0 + 80 * i, 391 - 60 * i);
    }
  }
}

void DrawShape(Canvas& canvas, const game::Cell& cell, int32_t side) {
  const int yb = 60 * cell.Row - 60 * cell.Col - 23 * cell.Colour;
  if (side == game::Cross) {
    const int xc = 320 * cell.Layer + 80 * cell.Col + 30 * cell.Colour;
    canvas.MoveTo(xc + 55, yb + 252);
    canvas.LineTo(xc + 45, yb + 242);
    canvas.MoveTo(xc + 45, yb + 252);
    canvas.LineTo(xc + 55, yb + 242);
  } else {
    const int xn = 320 * cell.Layer + 80 * cell.Col + 29 * cell.Colour;
    canvas.Ellipse(xn + 43, yb + 237, xn + 60, yb + 257);
  }
}

void DrawMark(Canvas& canvas, const game::Cell& cell, int32_t side) {
  canvas.SetPenColor(MarkColour(cell.Colour));
  canvas.SetPenWidth(3);
  DrawShape(canvas, cell, side);
}

std::optional<game::Cell> PickCell(int32_t x, int32_t y) {
  return PickCellAt(x, y);
}

std::optional<game::Cell> PickCellAt(double x, double y) {
  if (y <= ClickBandTop || y >= ClickBandBottom || x < 40) {
    return std::nullopt;
  }
  const auto slot = static_cast<int32_t>(std::floor((x - 40) / 80));
  if (slot == 3 || slot == 7 || slot > 10) {
    return std::nullopt;
  }
  const int32_t layer = slot <= 2 ? 0 : (slot <= 6 ? 1 : 2);
  // The slanted lines rise 3 px per 4 px: compare 4 * (line's y at the grid edge - y)
  // with 3 * u, the distance from the grid's left edge. (Exact for whole numbers: every
  // product is a small integer.)
  const double u3 = 3 * (x - 40 - 320 * layer);
  if (4 * (210 - y) > u3 || 4 * (390 - y) < u3) {
    return std::nullopt;
  }
  game::Cell cell;
  cell.Layer = layer;
  cell.Col = slot - 4 * layer;
  if (4 * (270 - y) > u3) {
    cell.Row = 0;
  } else if (4 * (330 - y) > u3) {
    cell.Row = 1;
  } else {
    cell.Row = 2;
  }
  return cell;
}

std::optional<game::Cell> PickShownCell(int32_t x, int32_t y, double scale) {
  // The screen pixel's centre is at x + 0.5 in the screen's pixels, at (x + 0.5) / scale in
  // the picture's, whose pixel p has its centre at p + 0.5.
  return PickCellAt((x + 0.5) / scale - 0.5, (y + 0.5) / scale - 0.5);
}

}  // namespace shell
