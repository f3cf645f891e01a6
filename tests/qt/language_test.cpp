// The Qt windows in each language of the program: their texts, and every text fitting the
// control that the shell's layout gives it.
#include "shell/language.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <string>

#include "qt/settings_dialog.h"
#include "shell/settings.h"
#include "tests/qt/qt_support.h"

namespace {

using testing_support::WindowTest;

// The windows built in one language.
class Windows : public WindowTest, public ::testing::WithParamInterface<const char*> {
 protected:
  void SetUp() override {
    shell::SetLanguage(GetParam());
    WindowTest::SetUp();
  }
  void TearDown() override {
    WindowTest::TearDown();
    shell::SetLanguage(shell::SourceLanguage);
  }
};

// Each text of the settings dialog fits the width of its control with the font it is shown
// in: the number's label, the boxes' captions with their box, the button's caption.
TEST_P(Windows, TheSettingsDialogsTextsFitTheirControls) {
  qt::SettingsDialog& d = *settingsDialog();
  d.show();
  for (size_t i = 0; i < shell::SettingCount; ++i) {
    if (d.labels[i] != nullptr) {
      EXPECT_LE(d.labels[i]->sizeHint().width(), d.labels[i]->width())
          << d.labels[i]->text().toStdString();
    }
    if (d.boxes[i] != nullptr) {
      EXPECT_LE(d.boxes[i]->sizeHint().width(), d.boxes[i]->width())
          << d.boxes[i]->text().toStdString();
    }
  }
  EXPECT_LE(d.fontMetrics().horizontalAdvance(d.acceptButton->text()), d.acceptButton->width());
  // The menu bar's titles fit the main window.
  EXPECT_LE(mainWindow->menuBar()->sizeHint().width(), mainWindow->width());
}

INSTANTIATE_TEST_SUITE_P(BothLanguages, Windows, ::testing::Values("ru", "en"));

class English : public Windows {};

TEST_P(English, TheMenusTheSettingsDialogAndAMoveInEnglish) {
  EXPECT_EQ(mainWindow->windowTitle().toStdString(),
            "Noughts and Crosses in Four Dimensions. Tarvelin");
  const QList<QAction*> menus = mainWindow->menuBar()->actions();
  ASSERT_EQ(menus.size(), 2);
  EXPECT_EQ(menus[0]->text().toStdString(), "Game");
  EXPECT_EQ(menus[1]->text().toStdString(), "Help");
  std::vector<std::string> items;
  for (QAction* a : menus[0]->menu()->actions()) {
    items.push_back(a->text().toStdString());
  }
  EXPECT_EQ(items,
            (std::vector<std::string>{"New Game", "Show Closed Lines", "Change Settings", "Exit"}));
  EXPECT_EQ(settingsDialog()->windowTitle().toStdString(), "Settings");
  EXPECT_EQ(settingsDialog()->labels[0]->text().toStdString(),
            "Pause while the closed lines are shown (in seconds)");
  EXPECT_EQ(settingsDialog()->acceptButton->text().toStdString(), "Accept");
  ui.popupChoices.push_back(0);
  const testing_support::PicturePoint p = testing_support::CellCentre(1, 1, 1);
  ClickAt(p.x, p.y);
  EXPECT_EQ(Status(), "Noughts to move. Marks placed: 2. Crosses' points: 0. Noughts' points: 0");
}

INSTANTIATE_TEST_SUITE_P(InEnglish, English, ::testing::Values("en"));

}  // namespace
