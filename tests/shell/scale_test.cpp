// The board picture as a screen of another scale shows it: drawn by the shell's own canvas with
// scaled coordinates and pens, the same however the scale was reached, sharp, and with every
// screen pixel mapped back to the picture pixel drawn on it.
#include <gtest/gtest.h>

#include <algorithm>
#include <tuple>

#include "shell/board_picture.h"
#include "shell/layout.h"
#include "shell/press_cell.h"
#include "tests/support.h"

namespace {

using shell::layout::Scaled;
using shell::layout::Unscaled;
using testing_support::GameTest;
using testing_support::kBlack;
using testing_support::kWhite;

const double kScales[] = {1.25, 1.5, 1.75, 2, 3};

class Scale : public GameTest {};

// One buffer holds the picture at any scale: at 2 it is the only one, and back at 1 it is the
// picture as drawn at 96 dots per inch.
TEST_F(Scale, OneBufferHoldsThePictureAtTheScale) {
  Play(0, 0, 0, 0);
  const shell::Pixmap atOne = program->Picture();
  program->SetScale(2);
  EXPECT_EQ(program->Picture().Width(), Scaled(shell::PictureWidth, 2));
  EXPECT_EQ(program->Scale(), 2);
  program->SetScale(1);
  EXPECT_EQ(program->Picture(), atOne);
}

// Two players fill two drawn cells with marks of all three colours, each side closing a line.
void PlayAndShowLinesWithout(shell::Program& program, testing_support::ScriptedUi& ui) {
  program.Game().InUse.ComputerOff = 1;
  for (int colour = 0; colour < 3; ++colour) {
    for (const auto& [col, row, layer] : {std::tuple{0, 0, 0}, std::tuple{1, 1, 1}}) {
      ui.popupChoices = {colour};
      const testing_support::PicturePoint c = testing_support::CellCentre(col, row, layer);
      program.MouseMove(c.x, c.y);
      program.Click();
    }
  }
}

// The same moves, and the closed-line display shows both lines.
void PlayAndShowLines(shell::Program& program, testing_support::ScriptedUi& ui) {
  PlayAndShowLinesWithout(program, ui);
  program.Game().InUse.DisplayDelay = 1;
  program.Run(shell::Command::ShowLines);
}

TEST(ScaledPicture, IsTheSameWhenAndHoweverTheScaleWasSet) {
  for (const double s : kScales) {
    SCOPED_TRACE(s);
    testing_support::ScriptedUi earlyUi;
    game::GameState earlyState;
    shell::Program early(earlyState, earlyUi);
    early.SetScale(s);
    PlayAndShowLines(early, earlyUi);
    testing_support::ScriptedUi lateUi;
    game::GameState lateState;
    shell::Program late(lateState, lateUi);
    PlayAndShowLines(late, lateUi);
    const shell::Pixmap lateAtOne = late.Picture();
    late.SetScale(3.5);
    late.SetScale(s);
    const shell::Pixmap& shown = late.Picture();
    ASSERT_EQ(shown.Width(), Scaled(shell::PictureWidth, s));
    ASSERT_EQ(shown.Height(), Scaled(shell::PictureHeight, s));
    EXPECT_EQ(shown, early.Picture());
    early.SetScale(1);
    EXPECT_EQ(early.Picture(), lateAtOne);
  }
}

// What a front end shows: a copy of the picture that takes over only the rectangles the
// program reports as changed.
class PartialCopy {
 public:
  explicit PartialCopy(shell::Program& program) : program_(program) {}
  // Takes over the changed rectangles; returns their area.
  int64_t Take() {
    const shell::Pixmap& p = program_.Picture();
    if (screen_.Width() != p.Width() || screen_.Height() != p.Height()) {
      screen_ = shell::Pixmap(p.Width(), p.Height(), shell::clRed);  // nothing shown yet
    }
    int64_t area = 0;
    for (const shell::layout::Rect& r : program_.TakeChangedRects()) {
      EXPECT_GE(r.x, 0);
      EXPECT_GE(r.y, 0);
      EXPECT_GT(r.width, 0);
      EXPECT_GT(r.height, 0);
      EXPECT_LE(r.x + r.width, p.Width());
      EXPECT_LE(r.y + r.height, p.Height());
      for (int y = r.y; y < r.y + r.height; ++y) {
        for (int x = r.x; x < r.x + r.width; ++x) {
          screen_.SetPixel(x, y, p.Pixel(x, y));
        }
      }
      area += int64_t{r.width} * r.height;
    }
    return area;
  }
  const shell::Pixmap& Screen() const { return screen_; }

 private:
  shell::Program& program_;
  shell::Pixmap screen_{0, 0};
};

TEST(ChangedRects, ACopyOfOnlyTheChangedRectanglesIsThePictureAtEveryStep) {
  for (const double s : {1.0, 1.5, 2.0, 3.0}) {
    SCOPED_TRACE(s);
    testing_support::ScriptedUi ui;
    game::GameState state;
    shell::Program program(state, ui);
    program.SetScale(s);
    PartialCopy copy(program);
    const shell::Pixmap& picture = program.Picture();
    EXPECT_EQ(copy.Take(), int64_t{picture.Width()} * picture.Height()) << "first: all of it";
    EXPECT_EQ(copy.Screen(), picture);
    // Taken over at every drawing, and at the display's repaints after many.
    int changes = 0;
    ui.onPictureChanged = [&] {
      copy.Take();
      ASSERT_EQ(copy.Screen(), program.Picture()) << "change " << changes;
      ++changes;
    };
    PlayAndShowLinesWithout(program, ui);
    EXPECT_GE(changes, 6);
    int repaints = 0;
    ui.onRepaint = [&] {
      copy.Take();
      ASSERT_EQ(copy.Screen(), program.Picture()) << "repaint " << repaints;
      ++repaints;
    };
    program.Game().InUse.DisplayDelay = 1;
    program.Run(shell::Command::ShowLines);
    EXPECT_GE(repaints, 2);
    // Now only at the repaints: many drawings' rectangles merged.
    ui.onPictureChanged = nullptr;
    program.Run(shell::Command::ShowLines);
    copy.Take();
    EXPECT_EQ(copy.Screen(), program.Picture());
    // A change of the scale and a new game are shown whole.
    program.SetScale(s + 0.5);
    copy.Take();
    EXPECT_EQ(copy.Screen(), program.Picture());
    ui.confirmAnswers = {true};
    program.Run(shell::Command::NewGame);
    copy.Take();
    EXPECT_EQ(copy.Screen(), program.Picture());
  }
}

TEST(ChangedRects, AMoveChangesOnlyTheCellsOfItsMarks) {
  for (const double s : {1.0, 2.0, 3.0}) {
    SCOPED_TRACE(s);
    testing_support::ScriptedUi ui;
    game::GameState state;
    shell::Program program(state, ui);
    program.SetScale(s);
    PartialCopy copy(program);
    copy.Take();
    ui.popupChoices = {0};
    const testing_support::PicturePoint c = testing_support::CellCentre(1, 1, 1);
    program.MouseMove(c.x, c.y);
    program.Click();
    ASSERT_EQ(program.Game().MoveCount, 2) << "the nought and the computer's cross";
    const shell::Pixmap& picture = program.Picture();
    const int64_t area = copy.Take();
    EXPECT_GT(area, 0);
    EXPECT_LT(area * 50, int64_t{picture.Width()} * picture.Height());
    EXPECT_EQ(copy.Screen(), picture);
    EXPECT_EQ(copy.Take(), 0) << "nothing changed since";
  }
}

TEST_F(Scale, ANewGameForgetsWhatWasDrawnBefore) {
  state.InUse.ComputerOff = 1;
  Play(0, 0, 0, 0);
  Play(1, 1, 1, 0);
  program->Run(shell::Command::NewGame);
  program->SetScale(1.5);
  testing_support::ScriptedUi ui2;
  game::GameState fresh;
  shell::Program other(fresh, ui2);
  other.SetScale(1.5);
  EXPECT_EQ(program->Picture(), other.Picture());
}

// The black pixels of one row or column of the picture, as runs [first, last].
std::vector<std::pair<int, int>> Runs(const shell::Pixmap& p, int fixed, bool column, int from,
                                      int to) {
  std::vector<std::pair<int, int>> runs;
  for (int i = from; i < to; ++i) {
    const uint32_t px = column ? p.Pixel(fixed, i) : p.Pixel(i, fixed);
    if (px == kBlack) {
      if (!runs.empty() && runs.back().second == i - 1) {
        runs.back().second = i;
      } else {
        runs.emplace_back(i, i);
      }
    }
  }
  return runs;
}

TEST_F(Scale, GridLinesAreSharpAndEvenlyWide) {
  for (const double s : kScales) {
    SCOPED_TRACE(s);
    program->SetScale(s);
    const shell::Pixmap& p = program->Picture();
    for (int y = 0; y < p.Height(); ++y) {
      for (int x = 0; x < p.Width(); ++x) {
        ASSERT_TRUE(p.Pixel(x, y) == kBlack || p.Pixel(x, y) == kWhite) << x << "," << y;
      }
    }
    // Vertical line 1 of the first grid (x = 120, y 151..330): along its middle rows, clear of
    // the slanted lines, its width in every row is the same within one pixel.
    int narrowest = 1000;
    int widest = 0;
    for (int y = Scaled(160, s); y < Scaled(200, s); ++y) {
      const auto runs = Runs(p, y, false, Scaled(110, s), Scaled(130, s));
      ASSERT_EQ(runs.size(), 1u) << y;
      narrowest = std::min(narrowest, runs[0].second - runs[0].first + 1);
      widest = std::max(widest, runs[0].second - runs[0].first + 1);
    }
    EXPECT_LE(widest - narrowest, 1);
    EXPECT_GE(narrowest, 1);
    // Slanted line 1 of the first grid, between its vertical lines 0 and 1: its height in every
    // column, likewise.
    narrowest = 1000;
    widest = 0;
    for (int x = Scaled(50, s); x < Scaled(110, s); ++x) {
      const int line = static_cast<int>(270 - 0.75 * (x / s - 40));  // its y at 1
      const auto runs = Runs(p, x, true, Scaled(line - 20, s), Scaled(line + 20, s));
      ASSERT_EQ(runs.size(), 1u) << x;
      narrowest = std::min(narrowest, runs[0].second - runs[0].first + 1);
      widest = std::max(widest, runs[0].second - runs[0].first + 1);
    }
    EXPECT_LE(widest - narrowest, 1);
  }
}

TEST(ScaleMapping, EveryScreenPixelMapsToThePicturePixelDrawnOnIt) {
  for (const double s : {1.0, 1.25, 1.5, 1.75, 2.0, 3.0}) {
    SCOPED_TRACE(s);
    for (int screen = 0; screen < Scaled(shell::PictureWidth, s); ++screen) {
      const int p = Unscaled(screen, s);
      ASSERT_LE(Scaled(p, s), screen) << screen;
      ASSERT_LT(screen, Scaled(p + 1, s)) << screen;
    }
  }
}

TEST(ScaleMapping, TheCentreOfEveryCellOnTheScreenPicksThatCell) {
  for (const double s : {1.25, 1.5, 1.75, 2.0, 3.0}) {
    SCOPED_TRACE(s);
    for (int i = 0; i < 27; ++i) {
      const int col = i % 3;
      const int row = i / 3 % 3;
      const int layer = i / 9;
      const testing_support::PicturePoint c = testing_support::CellCentre(col, row, layer);
      // The screen pixel in the middle of the centre's scaled pixel.
      const int x = (Scaled(c.x, s) + Scaled(c.x + 1, s)) / 2;
      const int y = (Scaled(c.y, s) + Scaled(c.y + 1, s)) / 2;
      const std::optional<game::Cell> picked = shell::PickCell(Unscaled(x, s), Unscaled(y, s));
      ASSERT_TRUE(picked.has_value());
      EXPECT_EQ(picked->Col, col);
      EXPECT_EQ(picked->Row, row);
      EXPECT_EQ(picked->Layer, layer);
    }
  }
}

// Beside every drawn line between two rows or two columns of a grid, on the screen at a
// fractional scale: the first screen pixel past the line on either side picks the cell drawn
// on that side. Found in the shown picture itself, clear of the lines' crossings.
struct Boundary {
  int layer;
  int line;  // 1 or 2: the line between rows (or columns) line - 1 and line
  bool betweenRows;
};

TEST(ScaleMapping, ThePixelsBesideEachGridLinePickTheCellsOnTheirSides) {
  testing_support::ScriptedUi ui;
  game::GameState state;
  shell::Program program(state, ui);
  std::vector<Boundary> boundaries;
  for (int layer = 0; layer < 3; ++layer) {
    for (int line = 1; line <= 2; ++line) {
      boundaries.push_back({layer, line, true});
      boundaries.push_back({layer, line, false});
    }
  }
  for (const double s : {1.25, 1.5, 1.75, 2.0, 3.0}) {
    SCOPED_TRACE(s);
    program.SetScale(s);
    const shell::Pixmap& p = program.Picture();
    const auto pick = [s](int x, int y) { return shell::PickShownCell(x, y, s); };
    int checked = 0;
    for (const Boundary& b : boundaries) {
      SCOPED_TRACE(testing::Message() << "layer " << b.layer << " line " << b.line
                                      << (b.betweenRows ? " between rows" : " between columns"));
      const int x0 = 40 + 320 * b.layer;
      // Along the line at 96 dots per inch, 6 picture pixels clear of the lines that cross it.
      // (The columns' lines cross a row's line every 80 pixels across; the rows' lines cross
      // a column's line every 60 pixels down.)
      const int period = b.betweenRows ? 80 : 60;
      for (int u = 6; u <= (b.betweenRows ? 234 : 174); ++u) {
        if (u % period < 6 || u % period > period - 6) {
          continue;
        }
        if (b.betweenRows) {
          // The slanted line through (x0, 210 + 60 * line), 3 px up per 4 px right.
          const int x = Scaled(x0 + u, s);
          const double y = (210 + 60 * b.line - 0.75 * (x / s - x0)) * s;
          const auto runs = Runs(p, x, true, static_cast<int>(y) - 4, static_cast<int>(y) + 5);
          ASSERT_EQ(runs.size(), 1u) << "screen column " << x;
          const auto above = pick(x, runs[0].first - 1);
          const auto below = pick(x, runs[0].second + 1);
          ASSERT_TRUE(above && below) << "screen column " << x;
          EXPECT_EQ(above->Row, b.line - 1) << "above the line at " << x << "," << runs[0].first;
          EXPECT_EQ(below->Row, b.line) << "below the line at " << x << "," << runs[0].second;
          EXPECT_EQ(above->Col, below->Col) << x;
          EXPECT_EQ(above->Layer, b.layer);
          EXPECT_EQ(below->Layer, b.layer);
        } else {
          // The vertical line x = x0 + 80 * line, from its top end down: u runs along it.
          const int top = 211 - 60 * b.line;
          const int y = Scaled(top + u, s);
          const int x = Scaled(x0 + 80 * b.line, s);
          const auto runs = Runs(p, y, false, x - 4, x + 5);
          ASSERT_EQ(runs.size(), 1u) << "screen row " << y;
          const auto left = pick(runs[0].first - 1, y);
          const auto right = pick(runs[0].second + 1, y);
          ASSERT_TRUE(left && right) << "screen row " << y;
          EXPECT_EQ(left->Col, b.line - 1) << "left of the line at " << runs[0].first << "," << y;
          EXPECT_EQ(right->Col, b.line) << "right of the line at " << runs[0].second << "," << y;
          EXPECT_EQ(left->Row, right->Row) << y;
          EXPECT_EQ(left->Layer, b.layer);
          EXPECT_EQ(right->Layer, b.layer);
        }
        ++checked;
      }
    }
    EXPECT_GT(checked, 1000);
  }
}

// A click on the shown picture at 1.25 takes the cell under its pixel's centre: screen pixel
// (985, 311) is the last above line 2 of the right grid, while the picture pixel it falls in,
// (788, 249), counts for the row under the line at 96 dots per inch. A cell pressed from the
// keyboard meanwhile leaves that pixel the mouse's place.
TEST_F(Scale, AClickOnTheShownPictureTakesTheCellUnderThePixelsCentre) {
  program->SetScale(1.25);
  const shell::Pixmap& p = program->Picture();
  ASSERT_EQ(p.Pixel(985, 311), kWhite);
  ASSERT_EQ(p.Pixel(985, 312), kBlack);
  ASSERT_EQ(shell::PickCell(Unscaled(985, 1.25), Unscaled(311, 1.25))->Row, 2);
  state.InUse.ComputerOff = 1;
  program->MouseMoveOnScreen(985, 311);
  ui.popupChoices = {-1};
  program->Click();
  EXPECT_EQ(state.MarkCell.Row, 1);
  EXPECT_EQ(state.MarkCell.Layer, 2);
  const int col = state.MarkCell.Col;
  ui.popupChoices = {-1};
  shell::PressCell(*program, game::Cell{0, 0, 0, 0});
  EXPECT_EQ(state.MarkCell.Row, 0);
  EXPECT_EQ(state.CursorX, 788);
  EXPECT_EQ(state.CursorY, 249);
  ui.popupChoices = {0};
  program->Click();
  EXPECT_EQ(state.MarkCell.Row, 1);
  EXPECT_EQ(state.Board[game::CellIndex(col, 1, 2, 0)], game::Nought);
  // A move given in the picture's own pixels counts as it stands again.
  program->MouseMove(788, 249);
  ui.popupChoices = {-1};
  program->Click();
  EXPECT_EQ(state.MarkCell.Row, 2);
}

}  // namespace

namespace {

TEST(ScaledPicture, TheClosedLineDisplayLeavesTheMarksAsTheyWere) {
  for (const double s : {1.0, 1.25, 1.5, 1.75, 2.0, 3.0}) {
    SCOPED_TRACE(s);
    testing_support::ScriptedUi ui;
    game::GameState state;
    shell::Program program(state, ui);
    program.SetScale(s);
    PlayAndShowLines(program, ui);
    testing_support::ScriptedUi ui2;
    game::GameState state2;
    shell::Program still(state2, ui2);
    still.SetScale(s);
    PlayAndShowLinesWithout(still, ui2);
    const shell::Pixmap& a = program.Picture();
    const shell::Pixmap& b = still.Picture();
    int differ = 0;
    for (int y = 0; y < a.Height(); ++y) {
      for (int x = 0; x < a.Width(); ++x) {
        if (a.Pixel(x, y) != b.Pixel(x, y) && differ++ < 5) {
          ADD_FAILURE() << x << "," << y << " " << std::hex << a.Pixel(x, y) << " was "
                        << b.Pixel(x, y);
        }
      }
    }
    EXPECT_EQ(differ, 0);
  }
}

}  // namespace
