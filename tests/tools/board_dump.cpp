// The board picture that the shell draws for a list of moves, as a PPM file, to compare with
// the screen. Usage: board_dump computer|players OUT.ppm [COL ROW LAYER COLOUR]... ; against the
// computer every move is the user's and the computer answers it, between two players the
// marks alternate between the noughts and the crosses. With "plan" instead of the moves, the
// user plays a whole game against the computer, always the first empty cell in index order,
// and the user's moves are written to standard output, one "COL ROW LAYER COLOUR" a line. A first
// argument --scale=S writes the picture as a screen of that scale shows it (1.5 at 144 dots per
// inch).
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>

#include "tests/support.h"

int main(int argc, char** argv) {
  double scale = 1;
  if (argc > 1 && std::strncmp(argv[1], "--scale=", 8) == 0) {
    scale = std::atof(argv[1] + 8);
    --argc;
    ++argv;
  }
  const bool plan = argc == 4 && std::strcmp(argv[3], "plan") == 0;
  if (argc < 3 || ((argc - 3) % 4 != 0 && !plan)) {
    return 2;
  }
  testing_support::ScriptedUi ui;
  game::GameState state;
  state.InUse.ComputerOff = std::strcmp(argv[1], "players") == 0 ? 1 : 0;
  shell::Program program(state, ui);
  program.SetScale(scale);
  for (int i = 3; !plan && i < argc; i += 4) {
    ui.popupChoices.push_back(std::atoi(argv[i + 3]));
    const testing_support::PicturePoint p = testing_support::CellCentre(
        std::atoi(argv[i]), std::atoi(argv[i + 1]), std::atoi(argv[i + 2]));
    program.MouseMove(p.x, p.y);
    program.Click();
    // The colour menu of each move, for a scenario that chooses with the keys.
    if (!ui.popups.empty()) {
      std::printf("menu");
      for (const bool enabled : ui.popups.back().enabled) {
        std::printf(" %d", enabled ? 1 : 0);
      }
      std::printf("\n");
    }
  }
  if (plan) {
    while (state.MoveCount < game::FullBoardMoves) {
      int32_t index = 0;
      while (state.Board[index] != game::Empty) {
        ++index;
      }
      const game::Cell c = game::CellAt(index);
      std::printf("%d %d %d %d\n", c.Col, c.Row, c.Layer, c.Colour);
      ui.popupChoices.push_back(c.Colour);
      const testing_support::PicturePoint p = testing_support::CellCentre(c.Col, c.Row, c.Layer);
      program.MouseMove(p.x, p.y);
      program.Click();
    }
  }
  const shell::Pixmap& picture = program.Picture();
  std::ofstream out(argv[2], std::ios::binary);
  out << "P6\n" << picture.Width() << " " << picture.Height() << "\n255\n";
  for (int y = 0; y < picture.Height(); ++y) {
    for (int x = 0; x < picture.Width(); ++x) {
      const uint32_t p = picture.Pixel(x, y);
      const char rgb[3] = {static_cast<char>(p >> 16), static_cast<char>(p >> 8),
                           static_cast<char>(p)};
      out.write(rgb, 3);
    }
  }
  return out ? 0 : 1;
}
