#include "shell/closed_lines.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <vector>

#include "shell/board_picture.h"
#include "shell/keys.h"
#include "tests/support.h"

namespace {

using game::Cell;
using game::Cross;
using game::Nought;
using shell::CanvasOp;
using shell::KeyControl;
using shell::KeyEscape;
using shell::KeyShift;
using testing_support::GameTest;
using testing_support::ScriptedUi;

// The nine cells of the four one-axis lines through the centre: along Col, Row, Layer, Colour.
const std::vector<Cell> kCentreLines = {{0, 1, 1, 1}, {1, 1, 1, 1}, {2, 1, 1, 1},
                                        {1, 0, 1, 1}, {1, 2, 1, 1}, {1, 1, 0, 1},
                                        {1, 1, 2, 1}, {1, 1, 1, 0}, {1, 1, 1, 2}};

// A closed line as the display must paint it: its cells from principal value 2 down to 0.
struct ShownLine {
  int32_t side;
  std::vector<Cell> paintOrder;
};

// The display over a picture of the test's own, whose canvas records every drawing operation.
class ClosedLines : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    state.InUse.DisplayDelay = 1;
    canvas.SetCopy([this](const CanvasOp& op) { ops.push_back(op); });
    ui.onRepaint = [this] { atRepaint.push_back(Picture()); };
  }

  // Puts marks on the board and into the picture as placements would.
  void Put(const std::vector<Cell>& cells, int32_t side) {
    for (const Cell& c : cells) {
      state.At(c) = side;
      shell::DrawMark(canvas, c, side);
    }
    ops.clear();
  }

  void Show() { shell::ShowClosedLines(state, canvas, ui); }
  const shell::Pixmap& Picture() const { return picture; }

  // The drawing operations that showing these lines, in this order, makes.
  static std::vector<CanvasOp> Expected(const std::vector<ShownLine>& lines) {
    shell::Pixmap scratch(shell::PictureWidth, shell::PictureHeight);
    shell::Canvas drawing(scratch);
    std::vector<CanvasOp> expected;
    drawing.SetCopy([&](const CanvasOp& op) { expected.push_back(op); });
    for (const ShownLine& line : lines) {
      for (int phase = 0; phase < 3; ++phase) {
        for (const Cell& c : line.paintOrder) {
          drawing.SetPenColor(phase == 1 ? shell::clWhite : shell::MarkColour(c.Colour));
          drawing.SetPenWidth(phase == 2 ? 3 : 5);
          shell::DrawShape(drawing, c, line.side);
        }
      }
    }
    return expected;
  }

  static void ExpectOps(const std::vector<CanvasOp>& got, const std::vector<CanvasOp>& want) {
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < got.size(); ++i) {
      EXPECT_EQ(got[i].kind, want[i].kind) << i;
      EXPECT_EQ(got[i].pen, want[i].pen) << i;
      EXPECT_EQ(got[i].width, want[i].width) << i;
      EXPECT_EQ(std::vector<int>({got[i].x1, got[i].y1, got[i].x2, got[i].y2}),
                std::vector<int>({want[i].x1, want[i].y1, want[i].x2, want[i].y2}))
          << i;
    }
  }

  shell::Pixmap picture = testing_support::EmptyGridsPicture();
  shell::Canvas canvas{picture};
  std::vector<CanvasOp> ops;
  std::vector<shell::Pixmap> atRepaint;
};

TEST_F(ClosedLines, EmptyBoardEndsAtOnceWithoutRepaintOrPause) {
  Show();
  EXPECT_EQ(ui.pictureRepaints, 0);
  EXPECT_EQ(ui.idlePasses, 0);
  EXPECT_TRUE(ops.empty());
}

TEST_F(ClosedLines, CrossesFirstThenNoughtsEachPaintedFromTwoDownToZero) {
  Put({{0, 1, 1, 1}, {1, 1, 1, 1}, {2, 1, 1, 1}, {1, 1, 1, 0}, {1, 1, 1, 2}}, Cross);
  Put({{0, 2, 2, 2}, {1, 2, 2, 2}, {2, 2, 2, 2}}, Nought);
  const shell::Pixmap before = Picture();
  Show();
  ExpectOps(ops, Expected({{Cross, {{2, 1, 1, 1}, {1, 1, 1, 1}, {0, 1, 1, 1}}},
                           {Cross, {{1, 1, 1, 2}, {1, 1, 1, 1}, {1, 1, 1, 0}}},
                           {Nought, {{2, 2, 2, 2}, {1, 2, 2, 2}, {0, 2, 2, 2}}}}));
  EXPECT_EQ(ui.pictureRepaints, 3);
  EXPECT_EQ(state.MarkCell, (Cell{0, 2, 2, 2})) << "the last painted cell";
  EXPECT_EQ(Picture(), before) << "every mark as a placement drew it";
  EXPECT_EQ(canvas.PenWidth(), 1);
}

// A screen reader is told each line once as it is shown, whose it is and its three cells, and
// the display's end, also when there is no line and when Shift+Escape ends it.
TEST_F(ClosedLines, EachLineIsToldOnceAndTheEnd) {
  const char* ended = "Показ диагоналей закончен.";
  Show();
  EXPECT_EQ(ui.told, (std::vector<std::string>{ended}));
  ui.told.clear();
  Put({{0, 1, 1, 1}, {1, 1, 1, 1}, {2, 1, 1, 1}}, Cross);
  Put({{0, 2, 2, 2}, {1, 2, 2, 2}, {2, 2, 2, 2}}, Nought);
  Show();
  EXPECT_EQ(ui.told, (std::vector<std::string>{
                         "Диагональ крестиков. средняя 2 1 зелёный. средняя 2 2 зелёный. "
                         "средняя 2 3 зелёный.",
                         "Диагональ ноликов. правая 3 1 синий. правая 3 2 синий. правая 3 3 синий.",
                         ended}));
  ui.told.clear();
  ui.onRepaint = [this] {
    ui.HoldKey(KeyShift, ui.nowMs, INT64_MAX);
    ui.HoldKey(KeyEscape, ui.nowMs, INT64_MAX);
  };
  Show();
  ASSERT_EQ(ui.told.size(), 2u);
  EXPECT_EQ(ui.told[1], ended);
}

TEST_F(ClosedLines, FirstLineOfTheWalkAndTheOrderOfOneCombinationsLines) {
  struct Case {
    const char* name;
    std::vector<Cell> crosses;
    std::vector<ShownLine> shown;
  };
  const std::vector<Case> cases = {
      {"first line of the walk before a later one",
       {{0, 2, 2, 2}, {1, 1, 1, 1}, {2, 0, 0, 0}, {0, 0, 0, 0}, {1, 0, 0, 0}},
       {{Cross, {{2, 0, 0, 0}, {1, 1, 1, 1}, {0, 2, 2, 2}}},
        {Cross, {{2, 0, 0, 0}, {1, 0, 0, 0}, {0, 0, 0, 0}}}}},
      {"one drawn cell: blue, green, red",
       {{1, 1, 1, 0}, {1, 1, 1, 1}, {1, 1, 1, 2}},
       {{Cross, {{1, 1, 1, 2}, {1, 1, 1, 1}, {1, 1, 1, 0}}}}},
      {"four one-axis lines through the centre",
       kCentreLines,
       {{Cross, {{2, 1, 1, 1}, {1, 1, 1, 1}, {0, 1, 1, 1}}},
        {Cross, {{1, 2, 1, 1}, {1, 1, 1, 1}, {1, 0, 1, 1}}},
        {Cross, {{1, 1, 2, 1}, {1, 1, 1, 1}, {1, 1, 0, 1}}},
        {Cross, {{1, 1, 1, 2}, {1, 1, 1, 1}, {1, 1, 1, 0}}}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ui.confirmAnswers = {true};
    program->ClearGame();
    Put(c.crosses, Cross);
    Show();
    ExpectOps(ops, Expected(c.shown));
    ops.clear();
  }
}

TEST_F(ClosedLines, ALineAlongTwoAxesIsShownOnceUnderEitherScoring) {
  for (const int32_t anyLine : {0, 1}) {
    ui.confirmAnswers = {true};
    program->ClearGame();
    state.InUse.AnyLineOnePoint = anyLine;
    Put({{0, 0, 1, 0}, {1, 1, 1, 0}, {2, 2, 1, 0}}, Cross);
    const int repaints = ui.pictureRepaints;
    Show();
    ExpectOps(ops, Expected({{Cross, {{2, 2, 1, 0}, {1, 1, 1, 0}, {0, 0, 1, 0}}}}));
    EXPECT_EQ(ui.pictureRepaints, repaints + 1);
  }
}

TEST_F(ClosedLines, EveryCommandStartsTheDisplay) {
  Put({{1, 1, 1, 0}, {1, 1, 1, 1}, {1, 1, 1, 2}}, Nought);
  program->Run(shell::Command::ShowLines);
  program->KeyDown(shell::KeyF8, false);
  EXPECT_EQ(ui.pictureRepaints, 2);
  EXPECT_EQ(state.MoveCount, 0) << "the display changes no game state but MarkCell";
  EXPECT_EQ(state.NoughtScore, 0);
}

TEST_F(ClosedLines, BoldDuringThePauseAndNoughtsErasedWhiteInsideAndOut) {
  Put({{0, 0, 0, 0}, {0, 0, 0, 1}, {0, 0, 0, 2}}, Nought);
  const shell::Pixmap before = Picture();
  std::optional<shell::Pixmap> afterErase;
  canvas.SetCopy([&](const CanvasOp& op) {
    if (op.width == 3 && !afterErase) {
      afterErase = Picture();  // the first redraw stroke, before it draws
    }
  });
  Show();
  ASSERT_EQ(atRepaint.size(), 1u);
  // Red nought of box (43, 237)-(60, 257): the 5-pixel outline reaches two pixels outside
  // the box's edge, the 3-pixel one only one.
  EXPECT_EQ(before.Pixel(41, 247), testing_support::kWhite);
  EXPECT_EQ(atRepaint[0].Pixel(41, 247), testing_support::kRed);
  EXPECT_EQ(atRepaint[0].Pixel(51, 247), testing_support::kWhite);
  ASSERT_TRUE(afterErase);
  for (int x = 40; x <= 120; ++x) {
    for (int y = 188; y <= 260; ++y) {
      ASSERT_NE(afterErase->Pixel(x, y), testing_support::kRed) << x << "," << y;
      ASSERT_NE(afterErase->Pixel(x, y), testing_support::kGreen) << x << "," << y;
      ASSERT_NE(afterErase->Pixel(x, y), testing_support::kBlue) << x << "," << y;
    }
  }
  EXPECT_EQ(Picture(), before);
}

TEST_F(ClosedLines, CrossStrokesAreFiveWideDuringThePause) {
  Put({{0, 0, 0, 0}, {0, 0, 0, 1}, {0, 0, 0, 2}}, Cross);
  Show();
  ASSERT_EQ(atRepaint.size(), 1u);
  // Stroke 1 starts at (55, 252): a 5-wide spot covers (57, 252), a 3-wide one does not.
  EXPECT_EQ(atRepaint[0].Pixel(57, 252), testing_support::kRed);
  EXPECT_EQ(Picture().Pixel(57, 252), testing_support::kWhite);
  EXPECT_EQ(Picture().Pixel(56, 252), testing_support::kRed);
}

TEST_F(ClosedLines, DamagedCellIsReportedAtEveryCheckAndTheWalkGoesOn) {
  state.At({0, 0, 0, 0}) = 2;
  Put({{1, 1, 1, 0}, {1, 1, 1, 1}, {1, 1, 1, 2}}, Nought);
  Show();
  // Eight orientation-1 lines begin at (0,0,0,0); each side's walk checks it once per line.
  ASSERT_EQ(ui.messages.size(), 16u);
  for (const auto& m : ui.messages) {
    EXPECT_EQ(m.kind, shell::MsgKind::Error);
    EXPECT_EQ(m.text,
              "Ошибка в главном массиве игры!\rВозможно, ошибка возникла из-за сбоев процессора "
              "или памяти.\rПроверьте память и процессор.\rЕсли процессор или память разогнаны "
              "- понизте их частоту.");
  }
  EXPECT_EQ(ui.pictureRepaints, 1) << "the noughts' line is still shown";
}

TEST_F(ClosedLines, ALineWhoseSumStaysClosedIsShownOnceInItsCombination) {
  // A 3 in a corner closes each of the 15 lines from that corner at its first step already,
  // and the sum stays closed at the two steps after it.
  state.At({0, 0, 0, 0}) = 3;
  Show();
  EXPECT_EQ(ui.pictureRepaints, 15);
  EXPECT_EQ(ops.size(), 15u * 9u * 2u) << "nine strokes of a cross, each twice";
}

TEST_F(ClosedLines, BadOrientationAfterAPaintReportsAndStopsTheLine) {
  const std::vector<Cell> line = {{0, 0, 0, 0}, {0, 0, 0, 1}, {0, 0, 0, 2}};
  Put(line, Cross);
  // The orientation in hand is damaged during the pause; the first erase stroke is painted.
  ui.onRepaint = [this] { state.Walk.ShownOrientation = 7; };
  Show();
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].kind, shell::MsgKind::Error);
  EXPECT_EQ(ui.messages[0].text, "Ошибка. Проверьте процессор и память на сбои.");
  std::vector<CanvasOp> want = Expected({{Cross, {line[2], line[1], line[0]}}});
  want.resize(4 * 2);
  ExpectOps(ops, want);  // three crosses emphasised, one erased, nothing after it
  EXPECT_EQ(ui.told.back(), "Показ диагоналей закончен.") << "the walk went on to its end";
}

TEST_F(ClosedLines, ShiftEscapeEndsTheDisplayAfterTheLinesOfTheSameStep) {
  // All four one-axis lines through the centre close at the same step of one combination.
  Put(kCentreLines, Cross);
  Put({{2, 2, 2, 2}}, Cross);
  Put({{0, 0, 0, 0}, {0, 0, 0, 1}, {0, 0, 0, 2}}, Nought);
  state.InUse.DisplayDelay = 0;
  ui.onRepaint = [this] {
    if (ui.pictureRepaints == 1) {
      ui.HoldKey(KeyShift, ui.nowMs, INT64_MAX);
      ui.HoldKey(KeyEscape, ui.nowMs, INT64_MAX);
    }
  };
  const int64_t start = ui.nowMs;
  Show();
  EXPECT_EQ(ui.pictureRepaints, 4) << "four lines, no noughts' line";
  EXPECT_EQ(ui.nowMs, start) << "the pauses ended at once while both keys were down";
  EXPECT_EQ(ops.size(), 4u * 9u * 2u) << "every emphasised line was erased and redrawn";
}

// The pause alone, on the scripted clock (10 ms per pass) and keys.
class Pause : public ClosedLines {
 protected:
  int64_t Run(int32_t seconds) {
    shell::ClosedLineDisplay display(state, canvas, ui);
    const int64_t start = ui.nowMs;
    display.PauseOnLine(seconds);
    return ui.nowMs - start;
  }
};

// The clock's readings are whole seconds plus a phase: a pause of D seconds ends at the first
// reading D whole seconds past the start's, also for readings at and before the clock's zero.
struct WholeSecondCase {
  const char* name;
  int64_t startMs;
  int32_t seconds;
  int64_t lastsMs;
};

void PrintTo(const WholeSecondCase& c, std::ostream* os) {
  *os << c.name;
}

class WholeSeconds : public Pause, public ::testing::WithParamInterface<WholeSecondCase> {};

TEST_P(WholeSeconds, EndsAtTheSecondsMark) {
  const WholeSecondCase& c = GetParam();
  ui.nowMs = c.startMs;
  EXPECT_EQ(Run(c.seconds), c.lastsMs);
}

INSTANTIATE_TEST_SUITE_P(Table, WholeSeconds,
                         ::testing::Values(WholeSecondCase{"OnTheSecond", 43'200'000, 2, 2000},
                                           WholeSecondCase{"LateInTheSecond", 43'200'990, 1, 10},
                                           WholeSecondCase{"MidSecond", 43'200'500, 3, 2500},
                                           WholeSecondCase{"AtZero", 0, 1, 1000},
                                           WholeSecondCase{"BeforeZero", -500, 1, 500},
                                           WholeSecondCase{"AcrossZero", -1990, 2, 1990},
                                           WholeSecondCase{"FarBeforeZero",
                                                           -9'000'000'000'000'000'500, 1, 500}),
                         [](const ::testing::TestParamInfo<WholeSecondCase>& info) {
                           return std::string(info.param.name);
                         });

TEST_F(Pause, NegativeDelayEndsAfterTheFirstPass) {
  EXPECT_EQ(Run(-4), 0);
  EXPECT_EQ(ui.idlePasses, 0);
}

// The time of day crosses midnight or is stepped (as summer time ends or begins, or a time
// server corrects it) during a pause of 5 seconds that starts on a whole second: the pause
// lasts its 5 seconds all the same.
struct ClockStepCase {
  const char* name;
  int startHour, startMinute, startSecond;
  int64_t stepAfterMs, stepMs;
  ScriptedUi::WallTime endsAt;  // what the clock on the wall shows at the end
};

void PrintTo(const ClockStepCase& c, std::ostream* os) {
  *os << c.name;
}

class TimeOfDayChanges : public Pause, public ::testing::WithParamInterface<ClockStepCase> {};

TEST_P(TimeOfDayChanges, PauseLastsItsSeconds) {
  const ClockStepCase& c = GetParam();
  ui.nowMs = 7'000'000;
  ui.SetTimeOfDay(c.startHour, c.startMinute, c.startSecond);
  ui.clockSteps.push_back({ui.nowMs + c.stepAfterMs, c.stepMs});
  EXPECT_EQ(Run(5), 5000);
  EXPECT_EQ(ui.TimeOfDay(), c.endsAt);
}

constexpr int64_t kHourMs = 3'600'000;

INSTANTIATE_TEST_SUITE_P(
    Table, TimeOfDayChanges,
    ::testing::Values(ClockStepCase{"PastMidnight", 23, 59, 58, 0, 0, {0, 0, 3}},
                      ClockStepCase{"StepBackAnHour", 2, 59, 58, 2000, -kHourMs, {2, 0, 3}},
                      ClockStepCase{"StepBackAcrossMidnight", 0, 0, 1, 2000, -kHourMs, {23, 0, 6}},
                      ClockStepCase{"StepForwardAnHour", 1, 59, 59, 500, kHourMs, {3, 0, 4}},
                      ClockStepCase{"StepBackADay", 12, 0, 0, 10, -24 * kHourMs, {12, 0, 5}}),
    [](const ::testing::TestParamInfo<ClockStepCase>& info) {
      return std::string(info.param.name);
    });

TEST_F(Pause, ZeroHoldsUntilEscapeIsReleased) {
  const int64_t t0 = ui.nowMs;
  ui.HoldKey(KeyEscape, t0 + 60000, t0 + 60500);
  EXPECT_EQ(Run(0), 60500) << "Escape pressed at 60 s ends the pause only on its release";
  ui.nowMs = t0 + 100000;
  ui.keys.clear();
  ui.HoldKey(KeyEscape, ui.nowMs + 3000, ui.nowMs + 3010);
  EXPECT_EQ(Run(10), 3010) << "Escape ends a timed pause early too";
}

TEST_F(Pause, ControlKeepsTheLineBeyondItsTime) {
  ui.nowMs = 43'200'000;
  ui.HoldKey(KeyControl, ui.nowMs, ui.nowMs + 4000);
  // The elapsed time was taken before the wait for Control, so the pause ends in the pass
  // after the release.
  EXPECT_EQ(Run(1), 4010);
}

TEST_F(Pause, ControlHidesEscapeUntilItIsReleased) {
  ui.HoldKey(KeyControl, ui.nowMs, ui.nowMs + 2000);
  ui.HoldKey(KeyEscape, ui.nowMs, ui.nowMs + 2500);
  EXPECT_EQ(Run(0), 2500);
}

TEST_F(Pause, ShiftEscapeEndsWhileStillHeld) {
  ui.HoldKey(KeyShift, ui.nowMs + 700, INT64_MAX);
  ui.HoldKey(KeyEscape, ui.nowMs + 700, INT64_MAX);
  EXPECT_EQ(Run(0), 700);
}

TEST_F(ClosedLines, EscapeMovesOnByExactlyOneLine) {
  Put({{0, 0, 0, 0}, {0, 0, 0, 1}, {0, 0, 0, 2}}, Cross);
  Put({{1, 1, 1, 0}, {1, 1, 1, 1}, {1, 1, 1, 2}}, Nought);
  state.InUse.DisplayDelay = 0;
  std::vector<int64_t> pauseStarts;
  ui.onRepaint = [&] {
    pauseStarts.push_back(ui.nowMs);
    // One press of Escape in each pause: 300 ms later, held for 200 ms.
    ui.HoldKey(KeyEscape, ui.nowMs + 300, ui.nowMs + 500);
  };
  const int64_t start = ui.nowMs;
  Show();
  ASSERT_EQ(pauseStarts.size(), 2u);
  EXPECT_EQ(pauseStarts[0], start);
  EXPECT_EQ(pauseStarts[1], start + 500) << "the first line ended on the release";
  EXPECT_EQ(ui.nowMs, start + 1000);
}

// What the pause asks its waits for: the first millisecond of the second that ends it, or no
// time at all while only a key's release can end it.
struct WaitDeadlineCase {
  const char* what;
  int64_t startMs;
  int32_t seconds;
  std::vector<ScriptedUi::KeyHold> keys;
  std::vector<std::optional<int64_t>> deadlines;
};

TEST_F(Pause, WaitsForTheSecondThatEndsItOrForAKeyAlone) {
  const WaitDeadlineCase cases[] = {
      {"a timed pause from mid-second", 43'200'500, 2, {}, {43'202'000}},
      {"a timed pause before the clock's zero", -500, 1, {}, {0}},
      {"a pause of 0 ends by a key only",
       43'200'000,
       0,
       {{KeyEscape, 43'201'000, 43'201'200}},
       {std::nullopt}},
      {"Control held: its release alone, then the second",
       43'200'000,
       1,
       {{KeyControl, 43'200'000, 43'201'500}},
       {std::nullopt, 43'201'000}},
      {"Escape down: its release alone",
       43'200'000,
       5,
       {{KeyEscape, 43'200'300, 43'200'800}},
       {43'205'000, std::nullopt}},
  };
  for (const WaitDeadlineCase& c : cases) {
    ui.nowMs = c.startMs;
    ui.keys = c.keys;
    ui.deadlines.clear();
    Run(c.seconds);
    EXPECT_EQ(ui.deadlines, c.deadlines) << c.what;
  }
}

}  // namespace
