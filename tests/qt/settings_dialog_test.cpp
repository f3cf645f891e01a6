// The settings dialog on Qt: its layout, and what its button hands to the program.
#include "qt/settings_dialog.h"

#include <gtest/gtest.h>

#include <QTimer>
#include <cerrno>
#include <chrono>
#include <thread>
#include <vector>

#include "os/files_posix.h"
#include "shell/keys.h"
#include "shell/settings.h"
#include "shell/texts.h"
#include "tests/qt/qt_support.h"
#include "tests/shell/system_calls.h"

namespace {

using testing_support::ReadFile;
using testing_support::WindowTest;

// Gives each test a settings file to work with. Without one, F7 disables the settings item and
// closes the main window, as the main window's tests show, and the dialog could not be opened.
class SettingsDialog : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    // Created also shows that no file was there before. A failed ASSERT in SetUp keeps the test
    // body from running.
    ASSERT_EQ(shell::LoadSettings(state, qtUi), shell::LoadOutcome::Created);
  }
};

TEST_F(SettingsDialog, LayoutTextsAndTabOrder) {
  EXPECT_EQ(settingsDialog()->windowTitle().toStdString(), "Настройки");
  // The arrays are indexed by setting and not by kind of control: setting 0 is the number, with an
  // edit and a label, while settings 1 and 2 are boxes.
  EXPECT_EQ(settingsDialog()->edits[0]->geometry(), QRect(0, 0, 41, 21));
  EXPECT_EQ(settingsDialog()->labels[0]->geometry(), QRect(48, 8, 312, 13));
  EXPECT_EQ(settingsDialog()->boxes[1]->geometry(), QRect(0, 24, 265, 17));
  EXPECT_EQ(settingsDialog()->boxes[2]->geometry(), QRect(0, 40, 265, 17));
  EXPECT_EQ(settingsDialog()->acceptButton->geometry(), QRect(272, 28, 75, 25));
  EXPECT_EQ(settingsDialog()->labels[0]->text().toStdString(),
            "Задержка, при показе замкнутых диагоналей (в секундах)");
  EXPECT_EQ(settingsDialog()->boxes[1]->text().toStdString(),
            "Игра с выключенным компьютерным игроком");
  EXPECT_EQ(settingsDialog()->boxes[2]->text().toStdString(),
            "Считать любую диагональ за одно очко");
  EXPECT_EQ(settingsDialog()->acceptButton->text().toStdString(), "Принять");
  EXPECT_FALSE(settingsDialog()->boxes[1]->isChecked());
  EXPECT_FALSE(settingsDialog()->boxes[2]->isChecked());
  // The focus chain also holds widgets where Tab does not stop, so these are skipped. The chain is
  // a ring, and the walk ends because the widget it starts from takes Tab itself.
  auto nextTabStop = [](QWidget* w) {
    do {
      w = w->nextInFocusChain();
    } while ((w->focusPolicy() & Qt::TabFocus) == 0);
    return w;
  };
  // The settings in the order of the table, then the button, and round again.
  std::vector<QWidget*> order;
  for (size_t i = 0; i < shell::SettingCount; ++i) {
    order.push_back(shell::kSettings[i].kind == shell::SettingKind::Number
                        ? static_cast<QWidget*>(settingsDialog()->edits[i])
                        : static_cast<QWidget*>(settingsDialog()->boxes[i]));
  }
  order.push_back(settingsDialog()->acceptButton);
  for (size_t i = 0; i < order.size(); ++i) {
    // The remainder closes the ring: in an order of four, the button at index 3 must lead to (3 +
    // 1) % 4 = 0, the first field.
    EXPECT_EQ(nextTabStop(order[i]), order[(i + 1) % order.size()]) << i;
  }
}

TEST_F(SettingsDialog, OpensWithTheSettingsInUseAndNeverClearsATick) {
  state.InUse.DisplayDelay = 5;
  state.InUse.ComputerOff = 1;
  state.InUse.AnyLineOnePoint = 1;
  program->KeyDown(shell::KeyF7, false);
  EXPECT_TRUE(settingsDialog()->isVisible());
  EXPECT_EQ(settingsDialog()->edits[0]->text().toStdString(), "5");
  EXPECT_TRUE(settingsDialog()->boxes[1]->isChecked());
  EXPECT_TRUE(settingsDialog()->boxes[2]->isChecked());
  // Neither value takes away the ticks set by the first opening, while the number field is written
  // anew and loses the 77 that was never accepted.
  state.InUse.ComputerOff = 2;
  state.InUse.AnyLineOnePoint = 0;
  settingsDialog()->edits[0]->setText(QStringLiteral("77"));
  program->KeyDown(shell::KeyF7, false);
  EXPECT_EQ(settingsDialog()->edits[0]->text().toStdString(), "5") << "what was typed is gone";
  EXPECT_TRUE(settingsDialog()->boxes[1]->isChecked());
  EXPECT_TRUE(settingsDialog()->boxes[2]->isChecked());
}

// Every opening puts the focus on the first field, which holds its value by then.
TEST_F(SettingsDialog, EveryOpeningFocusesTheFirstFieldWithItsValue) {
  state.InUse.DisplayDelay = 7;
  program->KeyDown(shell::KeyF7, false);
  ASSERT_TRUE(settingsDialog()->isVisible());
  // The dialog is asked for its own focus widget, which it remembers even when it is not the
  // active window.
  EXPECT_EQ(settingsDialog()->focusWidget(), settingsDialog()->edits[0]);
  EXPECT_EQ(settingsDialog()->edits[0]->text().toStdString(), "7");
  // The focus is moved away before each new opening; otherwise the check could pass just because
  // the focus had stayed on the field.
  settingsDialog()->acceptButton->setFocus(Qt::TabFocusReason);
  settingsDialog()->hide();
  program->KeyDown(shell::KeyF7, false);
  EXPECT_EQ(settingsDialog()->focusWidget(), settingsDialog()->edits[0]);
  settingsDialog()->acceptButton->setFocus(Qt::TabFocusReason);
  program->KeyDown(shell::KeyF7, false);  // while it is open
  EXPECT_EQ(settingsDialog()->focusWidget(), settingsDialog()->edits[0]);
}

TEST_F(SettingsDialog, TheButtonHandsOverWhatTheDialogHolds) {
  program->KeyDown(shell::KeyF7, false);
  settingsDialog()->edits[0]->setText(QStringLiteral("9"));
  settingsDialog()->boxes[2]->setChecked(true);
  settingsDialog()->acceptButton->click();
  EXPECT_FALSE(settingsDialog()->isVisible());
  // The three values follow the order of the settings: 9 from the field, 0 for the box left alone,
  // 1 for the ticked one. The file can be read at once because click() returns after the save has
  // ended.
  EXPECT_EQ(ReadFile(shell::SettingsFileName), testing_support::SettingsFile({9, 0, 1}));
  program->KeyDown(shell::KeyF7, false);
  settingsDialog()->edits[0]->setText(QStringLiteral("x"));
  settingsDialog()->acceptButton->click();
  EXPECT_TRUE(settingsDialog()->isVisible()) << "a refused value keeps the dialog open";
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].kind, shell::MsgKind::Warning);
}

// The save that the button starts runs on another thread, with the windows painting and the
// dialog as it was until the save has ended; its failure is told as before.
TEST_F(SettingsDialog, TheSaveRunsOffTheWindowsThreadWhileTheyPaint) {
  program->KeyDown(shell::KeyF7, false);
  int ticks = 0;
  QTimer timer;
  timer.setInterval(5);
  QObject::connect(&timer, &QTimer::timeout, [&ticks] { ++ticks; });
  timer.start();
  // The successful round has to come first: it writes the 9 that the failing round must leave in
  // the file.
  for (const bool fails : {false, true}) {
    SCOPED_TRACE(fails ? "the sync fails" : "the save succeeds");
    ticks = 0;
    std::thread::id syncThread;
    bool visibleDuringTheSync = false;
    testing_support::SaveCallsGuard guard;
    os::SaveCalls& calls = os::SaveSystemCalls();
    // The capture copies the old function before the assignment replaces it, so real(fd) calls
    // that one and not this lambda again.
    calls.fsync = [&, real = calls.fsync](int fd) {
      syncThread = std::this_thread::get_id();
      visibleDuringTheSync = settingsDialog()->isVisible();
      std::this_thread::sleep_for(std::chrono::milliseconds(200));  // a busy disk
      if (fails) {
        // Fails as the system call does, with -1 and the reason in errno.
        errno = EIO;
        return -1;
      }
      return real(fd);
    };
    settingsDialog()->edits[0]->setText(fails ? QStringLiteral("4") : QStringLiteral("9"));
    settingsDialog()->acceptButton->click();
    EXPECT_NE(syncThread, std::this_thread::get_id());
    // A default id means that the sync was never called, in which case the comparison above would
    // pass as well.
    EXPECT_NE(syncThread, std::thread::id());
    EXPECT_TRUE(visibleDuringTheSync);
    EXPECT_GT(ticks, 0) << "the event loop ran during the save";
    // Holds in both rounds: the first writes 9, and in the second the failed attempt to save 4
    // leaves the old file as it was.
    EXPECT_EQ(ReadFile(shell::SettingsFileName), testing_support::SettingsFile({9, 0, 0}));
    // The dialog closes after a save that succeeded and stays open after one that failed.
    EXPECT_EQ(settingsDialog()->isVisible(), fails);
    EXPECT_EQ(ui.messages.size(), fails ? 1u : 0u);
    if (fails) {
      EXPECT_EQ(ui.messages[0].text, shell::texts::SettingsNotSaved);
    } else {
      // The successful save closed the dialog, so it is opened again for the failing round.
      program->KeyDown(shell::KeyF7, false);
    }
  }
}

}  // namespace
