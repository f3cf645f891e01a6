// The settings dialog on Qt: its layout, and what its button hands to the program.
#include "qt/settings_dialog.h"

#include <gtest/gtest.h>

#include "shell/keys.h"
#include "shell/settings.h"
#include "tests/qt/qt_support.h"

namespace {

using testing_support::ReadFile;
using testing_support::WindowTest;

class SettingsDialog : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    ASSERT_EQ(shell::LoadSettings(state, qtUi), shell::LoadOutcome::Created);
  }
};

TEST_F(SettingsDialog, LayoutTextsAndTabOrder) {
  EXPECT_EQ(settingsDialog()->windowTitle().toStdString(), "Настройки");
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
  auto nextTabStop = [](QWidget* w) {
    do {
      w = w->nextInFocusChain();
    } while ((w->focusPolicy() & Qt::TabFocus) == 0);
    return w;
  };
  EXPECT_EQ(nextTabStop(settingsDialog()->edits[0]), settingsDialog()->boxes[1]);
  EXPECT_EQ(nextTabStop(settingsDialog()->boxes[1]), settingsDialog()->boxes[2]);
  EXPECT_EQ(nextTabStop(settingsDialog()->boxes[2]), settingsDialog()->acceptButton);
  EXPECT_EQ(nextTabStop(settingsDialog()->acceptButton), settingsDialog()->edits[0]);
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
  state.InUse.ComputerOff = 2;
  state.InUse.AnyLineOnePoint = 0;
  settingsDialog()->edits[0]->setText(QStringLiteral("77"));
  program->KeyDown(shell::KeyF7, false);
  EXPECT_EQ(settingsDialog()->edits[0]->text().toStdString(), "5") << "what was typed is gone";
  EXPECT_TRUE(settingsDialog()->boxes[1]->isChecked());
  EXPECT_TRUE(settingsDialog()->boxes[2]->isChecked());
}

TEST_F(SettingsDialog, TheButtonHandsOverWhatTheDialogHolds) {
  program->KeyDown(shell::KeyF7, false);
  settingsDialog()->edits[0]->setText(QStringLiteral("9"));
  settingsDialog()->boxes[2]->setChecked(true);
  settingsDialog()->acceptButton->click();
  EXPECT_FALSE(settingsDialog()->isVisible());
  EXPECT_EQ(ReadFile(shell::SettingsFileName), testing_support::SettingsFile({9, 0, 1}));
  program->KeyDown(shell::KeyF7, false);
  settingsDialog()->edits[0]->setText(QStringLiteral("x"));
  settingsDialog()->acceptButton->click();
  EXPECT_TRUE(settingsDialog()->isVisible()) << "a refused value keeps the dialog open";
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].kind, shell::MsgKind::Warning);
}

}  // namespace
