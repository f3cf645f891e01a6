// The key state of the running program (not the scripted stand-in), fed by key events that
// go through Qt's window-system path on the offscreen platform, as on any other platform.
#include "qt/key_state.h"

#include <gtest/gtest.h>

#include <QCloseEvent>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <functional>
#include <optional>
#include <vector>

#include "os/system.h"
#include "shell/board_picture.h"
#include "shell/keys.h"
#include "shell/texts.h"
#include "tests/qt/qt_support.h"

namespace {

constexpr int VK_CONTROL = shell::KeyControl;
constexpr int VK_ESCAPE = shell::KeyEscape;
constexpr int VK_SHIFT = shell::KeyShift;

// The deadline of a pass here: a few milliseconds ahead, so that a pass that finds no event
// returns soon.
std::optional<int64_t> Soon() {
  return os::MonotonicMilliseconds() + 5;
}

void Press(QWindow* w, Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
  QTest::keyPress(w, key, mods);
}
void Release(QWindow* w, Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
  QTest::keyRelease(w, key, mods);
}

// Counts the input that reaches a window's widget.
class InputCounter : public QWidget {
 public:
  std::vector<int> keys;
  int mousePresses = 0;

 protected:
  void keyPressEvent(QKeyEvent* e) override { keys.push_back(e->key()); }
  void mousePressEvent(QMouseEvent* /*e*/) override { ++mousePresses; }
};

class KeyState : public ::testing::Test {
 protected:
  void SetUp() override {
    widget.resize(100, 100);
    widget.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&widget));
    window = widget.windowHandle();
    // Nothing held over from an earlier test.
    Release(window, Qt::Key_Shift);
    Release(window, Qt::Key_Control);
    Release(window, Qt::Key_Escape);
    QCoreApplication::processEvents();
    widget.keys.clear();
  }

  InputCounter widget;
  QWindow* window = nullptr;
  // A release is taken in at the next pass, so that the reads after a pass tell at once what
  // the events said; the wait for the press of a repeat pair has tests of its own.
  qt::KeyboardState keys{0};
};

// A key event with its time stamp, as the window system gives it.
void SendKey(QWindow* w, QEvent::Type type, Qt::Key key, quint64 stamp,
             Qt::KeyboardModifiers mods = Qt::NoModifier) {
  QKeyEvent event(type, key, mods);
  event.setTimestamp(stamp);
  QCoreApplication::sendEvent(w, &event);
}

TEST_F(KeyState, ATapBetweenTwoPassesReadsAsDownOnceThenUp) {
  keys.BeginWatch();
  EXPECT_FALSE(keys.Down(VK_ESCAPE));
  Press(window, Qt::Key_Escape);
  Release(window, Qt::Key_Escape);
  EXPECT_FALSE(keys.Down(VK_ESCAPE)) << "the reads answer from the snapshot of the last pass";
  keys.Pass(Soon());
  EXPECT_TRUE(keys.Down(VK_ESCAPE));
  EXPECT_TRUE(keys.Down(VK_ESCAPE)) << "every read until the next pass";
  keys.Pass(Soon());
  EXPECT_FALSE(keys.Down(VK_ESCAPE));
  keys.Pass(Soon());
  EXPECT_FALSE(keys.Down(VK_ESCAPE));
  keys.EndWatch();
}

TEST_F(KeyState, EveryTapCountsWhenSeveralArriveWithinOnePass) {
  keys.BeginWatch();
  // Each press and release with a time stamp of its own, as typed keys have them.
  for (quint64 i = 0; i < 3; ++i) {
    SendKey(window, QEvent::KeyPress, Qt::Key_Escape, 10 + 100 * i);
    SendKey(window, QEvent::KeyRelease, Qt::Key_Escape, 60 + 100 * i);
  }
  std::vector<bool> seen;
  for (int i = 0; i < 7; ++i) {
    keys.Pass(Soon());
    seen.push_back(keys.Down(VK_ESCAPE));
  }
  EXPECT_EQ(seen, (std::vector<bool>{true, false, true, false, true, false, false}));
  keys.EndWatch();
}

TEST_F(KeyState, AChordReadsAsAllItsKeysDownTogether) {
  keys.BeginWatch();
  Press(window, Qt::Key_Shift, Qt::ShiftModifier);
  Press(window, Qt::Key_Escape, Qt::ShiftModifier);
  Release(window, Qt::Key_Escape, Qt::ShiftModifier);
  Release(window, Qt::Key_Shift);
  keys.Pass(Soon());
  EXPECT_TRUE(keys.Down(VK_ESCAPE));
  EXPECT_TRUE(keys.Down(VK_SHIFT));
  keys.Pass(Soon());
  EXPECT_FALSE(keys.Down(VK_ESCAPE));
  EXPECT_FALSE(keys.Down(VK_SHIFT));
  keys.EndWatch();
}

TEST_F(KeyState, AChordWhoseEventsFallBetweenTwoPassesStillReadsAsAChord) {
  keys.BeginWatch();
  Press(window, Qt::Key_Shift);
  keys.Pass(Soon());
  EXPECT_TRUE(keys.Down(VK_SHIFT));
  EXPECT_FALSE(keys.Down(VK_ESCAPE));
  // Escape, typed with Shift, and the release of Shift arrive before the next pass.
  Press(window, Qt::Key_Escape, Qt::ShiftModifier);
  Release(window, Qt::Key_Escape, Qt::ShiftModifier);
  Release(window, Qt::Key_Shift);
  keys.Pass(Soon());
  EXPECT_TRUE(keys.Down(VK_ESCAPE));
  EXPECT_TRUE(keys.Down(VK_SHIFT)) << "Shift is still down when Escape goes down";
  keys.Pass(Soon());
  EXPECT_FALSE(keys.Down(VK_ESCAPE));
  keys.Pass(Soon());
  EXPECT_FALSE(keys.Down(VK_SHIFT));
  keys.EndWatch();
}

TEST_F(KeyState, ShiftIsKnownFromTheModifiersOfAnotherKeysEvents) {
  // As a virtual keyboard types Shift+Escape: Shift only as a modifier, no event of its own.
  keys.BeginWatch();
  Press(window, Qt::Key_Escape, Qt::ShiftModifier);
  Release(window, Qt::Key_Escape, Qt::ShiftModifier);
  keys.Pass(Soon());
  EXPECT_TRUE(keys.Down(VK_ESCAPE));
  EXPECT_TRUE(keys.Down(VK_SHIFT));
  Press(window, Qt::Key_F2);
  keys.Pass(Soon());
  EXPECT_FALSE(keys.Down(VK_SHIFT));
  keys.EndWatch();
}

TEST_F(KeyState, AutoRepeatOfAHeldKeyIsNoTap) {
  keys.BeginWatch();
  Press(window, Qt::Key_Control, Qt::ControlModifier);
  // A held key repeats as releases and presses marked as repeats, as X11 sends them.
  for (int i = 0; i < 3; ++i) {
    QKeyEvent repeatUp(QEvent::KeyRelease, Qt::Key_Control, Qt::ControlModifier, QString(), true);
    QCoreApplication::sendEvent(window, &repeatUp);
    QKeyEvent repeat(QEvent::KeyPress, Qt::Key_Control, Qt::ControlModifier, QString(), true);
    QCoreApplication::sendEvent(window, &repeat);
  }
  for (int pass = 0; pass < 4; ++pass) {
    keys.Pass(Soon());
    EXPECT_TRUE(keys.Down(VK_CONTROL)) << "pass " << pass;
  }
  keys.EndWatch();
}

// X11 repeats a held key as a release and a press with the same time stamp, and Qt marks
// only some of these pairs as repeats.
TEST_F(KeyState, RepeatPairsNotMarkedAsRepeatsKeepAHeldKeyDown) {
  qt::KeyboardState paired(60000);  // a release waits for its pair as long as the test runs
  paired.BeginWatch();
  SendKey(window, QEvent::KeyPress, Qt::Key_Escape, 1000);
  paired.Pass(Soon());
  EXPECT_TRUE(paired.Down(VK_ESCAPE));
  std::vector<bool> seen;
  for (quint64 stamp = 1660; stamp < 2060; stamp += 40) {
    SendKey(window, QEvent::KeyRelease, Qt::Key_Escape, stamp);
    paired.Pass(Soon());  // the pair's press arrives only after a pass
    seen.push_back(paired.Down(VK_ESCAPE));
    SendKey(window, QEvent::KeyPress, Qt::Key_Escape, stamp);
    paired.Pass(Soon());
    seen.push_back(paired.Down(VK_ESCAPE));
  }
  EXPECT_EQ(seen, std::vector<bool>(20, true));
  // Let go: the release is taken in with the next key event that is not its pair's press.
  SendKey(window, QEvent::KeyRelease, Qt::Key_Escape, 2100);
  paired.Pass(Soon());
  EXPECT_TRUE(paired.Down(VK_ESCAPE));
  SendKey(window, QEvent::KeyPress, Qt::Key_Shift, 2300, Qt::ShiftModifier);
  paired.Pass(Soon());
  EXPECT_FALSE(paired.Down(VK_ESCAPE));
  EXPECT_TRUE(paired.Down(VK_SHIFT));
  SendKey(window, QEvent::KeyRelease, Qt::Key_Shift, 2400);
  // A press with a time stamp of its own after a release is a tap of its own.
  SendKey(window, QEvent::KeyPress, Qt::Key_Escape, 3000);
  SendKey(window, QEvent::KeyRelease, Qt::Key_Escape, 3050);
  SendKey(window, QEvent::KeyPress, Qt::Key_Escape, 3100);
  seen.clear();
  for (int pass = 0; pass < 3; ++pass) {
    paired.Pass(Soon());
    seen.push_back(paired.Down(VK_ESCAPE));
  }
  EXPECT_EQ(seen, (std::vector<bool>{true, false, true}));
  SendKey(window, QEvent::KeyRelease, Qt::Key_Escape, 3150);
  paired.EndWatch();
}

// With the program's own wait, a key let go reads as up a moment later.
TEST_F(KeyState, AReleaseWithoutAPressOfItsPairIsTakenInSoon) {
  qt::KeyboardState paired;
  paired.BeginWatch();
  SendKey(window, QEvent::KeyPress, Qt::Key_Escape, 5000);
  paired.Pass(std::nullopt);
  EXPECT_TRUE(paired.Down(VK_ESCAPE));
  SendKey(window, QEvent::KeyRelease, Qt::Key_Escape, 5100);
  QElapsedTimer waited;
  waited.start();
  while (paired.Down(VK_ESCAPE) && waited.elapsed() < 10000) {
    paired.Pass(std::nullopt);
  }
  EXPECT_FALSE(paired.Down(VK_ESCAPE));
  paired.EndWatch();
}

TEST_F(KeyState, KeysHeldBeforeTheWatchAreSeen) {
  Press(window, Qt::Key_Escape);
  Press(window, Qt::Key_Control, Qt::ControlModifier);
  QCoreApplication::processEvents();
  keys.BeginWatch();
  EXPECT_TRUE(keys.Down(VK_ESCAPE));
  EXPECT_TRUE(keys.Down(VK_CONTROL));
  EXPECT_FALSE(keys.Down(VK_SHIFT));
  Release(window, Qt::Key_Control);
  Release(window, Qt::Key_Escape);
  keys.Pass(Soon());
  EXPECT_FALSE(keys.Down(VK_ESCAPE));
  EXPECT_FALSE(keys.Down(VK_CONTROL));
  keys.EndWatch();
}

TEST_F(KeyState, InputDuringAWatchIsDeliveredInOrderWhenItEndsButTheSteeringKeys) {
  keys.BeginWatch();
  Press(window, Qt::Key_F8);
  Release(window, Qt::Key_F8);
  QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
  Press(window, Qt::Key_Escape);
  Release(window, Qt::Key_Escape);
  keys.Pass(Soon());
  keys.Pass(Soon());
  EXPECT_TRUE(widget.keys.empty());
  EXPECT_EQ(widget.mousePresses, 0);
  keys.EndWatch();
  QCoreApplication::processEvents();
  EXPECT_EQ(widget.keys, (std::vector<int>{Qt::Key_F8}));
  EXPECT_EQ(widget.mousePresses, 1);
}

TEST_F(KeyState, ShiftIsDeliveredUnlessItWasHeldForEscape) {
  // One event per key (QTest would add events of their own for modifiers in the set).
  keys.BeginWatch();
  Press(window, Qt::Key_Shift);
  Release(window, Qt::Key_Shift);
  Press(window, Qt::Key_Control);
  Release(window, Qt::Key_Control);
  Press(window, Qt::Key_Shift);
  Press(window, Qt::Key_Escape);
  Release(window, Qt::Key_Escape);
  Release(window, Qt::Key_Shift);
  Press(window, Qt::Key_A);
  keys.EndWatch();
  QCoreApplication::processEvents();
  EXPECT_EQ(widget.keys, (std::vector<int>{Qt::Key_Shift, Qt::Key_A}));
}

TEST_F(KeyState, KeysThatChangeWhileAModalBoxIsOpenAreSeenWhenItCloses) {
  keys.BeginWatch();
  keys.Pass(Soon());
  // A key event that reaches another window while the watch is open, as a modal box takes
  // them, and the box closes.
  Press(window, Qt::Key_Shift, Qt::ShiftModifier);
  Press(window, Qt::Key_Escape, Qt::ShiftModifier);
  EXPECT_FALSE(keys.Down(VK_ESCAPE));
  keys.AfterModal();
  EXPECT_TRUE(keys.Down(VK_ESCAPE));
  EXPECT_TRUE(keys.Down(VK_SHIFT));
  keys.EndWatch();
}

TEST_F(KeyState, EveryKeyIsUpOnceAnotherProgramHasTheKeyboard) {
  Press(window, Qt::Key_Control, Qt::ControlModifier);
  Press(window, Qt::Key_Shift, Qt::ControlModifier | Qt::ShiftModifier);
  Press(window, Qt::Key_Escape, Qt::ControlModifier | Qt::ShiftModifier);
  keys.BeginWatch();
  keys.Pass(Soon());
  EXPECT_TRUE(keys.Down(VK_CONTROL));
  QEvent deactivate(QEvent::ApplicationDeactivate);
  QCoreApplication::sendEvent(QCoreApplication::instance(), &deactivate);
  for (int pass = 0; pass < 4; ++pass) {
    keys.Pass(Soon());
  }
  EXPECT_FALSE(keys.Down(VK_CONTROL));
  EXPECT_FALSE(keys.Down(VK_SHIFT));
  EXPECT_FALSE(keys.Down(VK_ESCAPE));
  keys.EndWatch();
}

TEST_F(KeyState, APassRepaintsAndReturnsWithinAFewMilliseconds) {
  int paints = 0;
  class Painted : public QWidget {
   public:
    std::function<void()> onPaint;

   protected:
    void paintEvent(QPaintEvent* /*e*/) override { onPaint(); }
  } painted;
  painted.onPaint = [&] { ++paints; };
  painted.resize(50, 50);
  painted.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&painted));
  const int before = paints;
  keys.BeginWatch();
  painted.update();
  for (int i = 0; i < 3; ++i) {
    keys.Pass(Soon());  // would block for ever if nothing bounded the wait
  }
  keys.EndWatch();
  EXPECT_GT(paints, before);
}

// The closed-line display with the real services, keys typed while it holds the thread.
class DisplayKeys : public testing_support::WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    qtUi.realKeys = true;
    mainWindow->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(mainWindow.get()));
    window = mainWindow->windowHandle();
    for (Qt::Key k : {Qt::Key_Shift, Qt::Key_Control, Qt::Key_Escape}) {
      Release(window, k);
    }
    QCoreApplication::processEvents();
    // Two closed lines of the crosses and one of the noughts, pause 0: until Escape.
    Put({{0, 1, 1, 1}, {1, 1, 1, 1}, {2, 1, 1, 1}, {1, 1, 1, 0}, {1, 1, 1, 2}}, game::Cross);
    Put({{0, 2, 2, 2}, {1, 2, 2, 2}, {2, 2, 2, 2}}, game::Nought);
    state.InUse.DisplayDelay = 0;
    mainWindow->boardPicture->OnRepainted = [this] { shown.push_back(Now()); };
    clock.start();
    // Whatever happens, the display is ended after ten seconds.
    QTimer::singleShot(10000, &context, [this] {
      timedOut = true;
      Press(window, Qt::Key_Shift, Qt::ShiftModifier);
      Press(window, Qt::Key_Escape, Qt::ShiftModifier);
    });
  }
  void TearDown() override {
    qtUi.realKeys = false;
    WindowTest::TearDown();
  }

  // Puts marks on the board; the display paints them into the picture as it shows their lines.
  void Put(const std::vector<game::Cell>& cells, int32_t side) {
    for (const game::Cell& c : cells) {
      state.At(c) = side;
    }
  }
  int Now() const { return static_cast<int>(clock.elapsed()); }
  // Runs the action at a moment after the start, while the display holds the thread.
  void At(int ms, std::function<void()> action) {
    QTimer::singleShot(ms, Qt::PreciseTimer, &context, std::move(action));
  }
  void Tap(Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    Press(window, key, mods);
    Release(window, key, mods);
  }
  // Shift+Escape as one chord, as a person types it.
  void ShiftEscape() {
    Press(window, Qt::Key_Shift, Qt::ShiftModifier);
    Tap(Qt::Key_Escape, Qt::ShiftModifier);
    Release(window, Qt::Key_Shift);
  }
  // Shows the closed lines; returns the number of lines shown.
  int Show() {
    program->KeyDown(shell::KeyF8, false);
    EXPECT_FALSE(timedOut) << "the display did not end";
    return static_cast<int>(shown.size());
  }

  QObject context;  // the timers of one test end with it
  QWindow* window = nullptr;
  QElapsedTimer clock;
  std::vector<int> shown;  // when each line was shown, ms after the start
  bool timedOut = false;
};

TEST_F(DisplayKeys, OneTapOfEscapePerLineEndsTheDisplay) {
  At(100, [this] { Tap(Qt::Key_Escape); });
  At(200, [this] { Tap(Qt::Key_Escape); });
  At(300, [this] { Tap(Qt::Key_Escape); });
  EXPECT_EQ(Show(), 3);
  EXPECT_GE(Now(), 300);
  EXPECT_LT(Now(), 5000);
}

// Escape held for a second with X11's key repeat, its pairs not marked as repeats: one line.
TEST_F(DisplayKeys, EscapeHeldWithTheKeyRepeatOfX11MovesOnByOneLine) {
  At(100, [this] { SendKey(window, QEvent::KeyPress, Qt::Key_Escape, 100000); });
  for (int i = 0; i < 20; ++i) {
    At(200 + 40 * i, [this, i] {
      const quint64 stamp = 100660 + 40 * static_cast<quint64>(i);
      SendKey(window, QEvent::KeyRelease, Qt::Key_Escape, stamp);
      SendKey(window, QEvent::KeyPress, Qt::Key_Escape, stamp);
    });
  }
  At(1100, [this] { SendKey(window, QEvent::KeyRelease, Qt::Key_Escape, 101500); });
  At(1300, [this] { Tap(Qt::Key_Escape); });
  At(1500, [this] { Tap(Qt::Key_Escape); });
  EXPECT_EQ(Show(), 3);
  EXPECT_GE(Now(), 1500) << "the held key moved on by more than one line";
}

TEST_F(DisplayKeys, ShiftEscapeTypedAsOneChordEndsTheDisplay) {
  At(100, [this] { ShiftEscape(); });
  // The crosses' second line lies on the same step of the walk as the first, so it is
  // still painted, its pause ending at once; the noughts' line is never shown.
  EXPECT_EQ(Show(), 2);
  ASSERT_EQ(shown.size(), 2U);
  EXPECT_LT(shown[1], 1000);
}

TEST_F(DisplayKeys, ControlHeldKeepsTheLineUntilItsRelease) {
  state.InUse.DisplayDelay = 1;
  // Down before the display starts, so that the first pause cannot end on its own before.
  Press(window, Qt::Key_Control, Qt::ControlModifier);
  At(2500, [this] { Release(window, Qt::Key_Control); });
  At(2600, [this] { Tap(Qt::Key_Escape); });
  At(2700, [this] { Tap(Qt::Key_Escape); });
  EXPECT_EQ(Show(), 3);
  ASSERT_EQ(shown.size(), 3U);
  EXPECT_GE(shown[1], 2500) << "the first line stayed while Control was down";
}

TEST_F(DisplayKeys, ControlAndEscapeTogetherWaitForControlsRelease) {
  At(50, [this] {
    Press(window, Qt::Key_Control, Qt::ControlModifier);
    Press(window, Qt::Key_Escape, Qt::ControlModifier);
  });
  At(600, [this] { Release(window, Qt::Key_Control); });
  At(800, [this] { Release(window, Qt::Key_Escape); });
  At(1000, [this] { ShiftEscape(); });
  EXPECT_EQ(Show(), 2);
  ASSERT_EQ(shown.size(), 2U);
  EXPECT_GE(shown[1], 800) << "Escape acted once Control was up, at its release";
}

TEST_F(DisplayKeys, AClickDuringTheDisplayIsHandledAfterIt) {
  std::vector<int> clicks;
  mainWindow->boardPicture->OnClick = [&] { clicks.push_back(Now()); };
  const QPoint cell = mainWindow->boardPicture->mapTo(
      mainWindow.get(),
      QPoint(testing_support::CellCentre(1, 1, 1).x, testing_support::CellCentre(1, 1, 1).y));
  At(100, [&] { QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, cell); });
  At(200, [this] { ShiftEscape(); });
  int displayEnded = 0;
  Show();
  displayEnded = Now();
  EXPECT_TRUE(clicks.empty());
  QCoreApplication::processEvents();
  ASSERT_EQ(clicks.size(), 1U);
  EXPECT_GE(clicks[0], displayEnded);
}

TEST_F(DisplayKeys, TheCloseBoxDuringTheDisplayClosesTheWindowAfterIt) {
  state.MoveCount = 81;  // a full board closes without a question
  bool visibleDuringDisplay = false;
  At(100, [this] { QCoreApplication::postEvent(window, new QCloseEvent); });
  At(300, [&] {
    visibleDuringDisplay = mainWindow->isVisible();
    ShiftEscape();
  });
  Show();
  EXPECT_TRUE(visibleDuringDisplay);
  QCoreApplication::processEvents();
  EXPECT_FALSE(mainWindow->isVisible());
}

TEST_F(DisplayKeys, ShiftAndEscapeHeldBeforeTheDisplayEndItAtOnce) {
  Press(window, Qt::Key_Shift, Qt::ShiftModifier);
  Press(window, Qt::Key_Escape, Qt::ShiftModifier);
  EXPECT_EQ(Show(), 0);
}

TEST_F(DisplayKeys, EscapeHeldBeforeTheDisplayEndsTheFirstPauseAtItsRelease) {
  Press(window, Qt::Key_Escape);
  At(300, [this] { Release(window, Qt::Key_Escape); });
  int chordAt = -1;
  At(600, [&] {
    chordAt = Now();
    ShiftEscape();
  });
  EXPECT_EQ(Show(), 2);
  ASSERT_EQ(shown.size(), 2U);
  EXPECT_GE(shown[1], 300);
  EXPECT_LE(shown[1], chordAt) << "the second line came with the release, not the chord";
}

TEST_F(DisplayKeys, KeysGivenWhileAnErrorBoxOfTheWalkIsOpenSteerIt) {
  // No closed line, so no pause renews the keys: only the end of the box can.
  std::fill(std::begin(state.Board), std::end(state.Board), game::Empty);
  state.At({0, 0, 0, 0}) = 2;  // a damaged cell: a box at every check of it
  ui.onMessage = [this](const testing_support::ScriptedUi::Message&) {
    if (ui.messages.size() == 1) {
      Press(window, Qt::Key_Shift, Qt::ShiftModifier);
      Press(window, Qt::Key_Escape, Qt::ShiftModifier);
    }
  };
  Show();
  EXPECT_EQ(ui.messages.size(), 1u) << "Shift+Escape held through the box ends the walk";
}

TEST_F(DisplayKeys, TheCloseBoxOfAnotherWindowWaitsForTheEndOfTheDisplay) {
  helpWindow()->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(helpWindow()));
  bool visibleDuringDisplay = false;
  At(100, [this] { QCoreApplication::postEvent(helpWindow()->windowHandle(), new QCloseEvent); });
  At(300, [&] {
    visibleDuringDisplay = helpWindow()->isVisible();
    ShiftEscape();
  });
  Show();
  EXPECT_TRUE(visibleDuringDisplay);
  QCoreApplication::processEvents();
  EXPECT_FALSE(helpWindow()->isVisible());
}

TEST_F(DisplayKeys, HeldInputAndTheCloseBoxAreHandledInTheirOrder) {
  ui.confirmAnswers = {false, false};
  At(100, [this] { Tap(Qt::Key_F12); });
  At(150, [this] { QCoreApplication::postEvent(window, new QCloseEvent); });
  At(300, [this] { ShiftEscape(); });
  Show();
  EXPECT_TRUE(ui.confirms.empty()) << "nothing during the display";
  QCoreApplication::processEvents();
  ASSERT_EQ(ui.confirms.size(), 2u);
  EXPECT_EQ(ui.confirms[0].caption, shell::texts::NewGameCaption);
  EXPECT_EQ(ui.confirms[1].caption, shell::texts::CloseCaption);
  EXPECT_TRUE(mainWindow->isVisible());
}

TEST_F(DisplayKeys, ShiftPressedBeforeTheCloseBoxStillHoldsForTheClose) {
  state.InUse.DisplayDelay = 1;
  At(100, [this] { Press(window, Qt::Key_Shift, Qt::ShiftModifier); });
  At(200, [this] { QCoreApplication::postEvent(window, new QCloseEvent); });
  Show();
  QCoreApplication::processEvents();
  EXPECT_EQ(state.ShiftHeld, 1) << "the Shift press reached the window before the close";
  Release(window, Qt::Key_Shift);
}

TEST_F(DisplayKeys, ControlReleasedWhileAnotherProgramHasTheKeyboardLetsTheLineGo) {
  state.InUse.DisplayDelay = 1;
  Press(window, Qt::Key_Control, Qt::ControlModifier);
  At(500, [] {
    QEvent deactivate(QEvent::ApplicationDeactivate);
    QCoreApplication::sendEvent(QCoreApplication::instance(), &deactivate);
  });
  EXPECT_EQ(Show(), 3);
  ASSERT_EQ(shown.size(), 3U);
  EXPECT_LT(shown[1], 3000) << "the first line did not wait for a key event";
}

}  // namespace
