#include "app/main_window.h"

#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QTest>
#include <QWindow>

#include "forms/about_window.h"
#include "forms/help_window.h"
#include "tests/support.h"

namespace {

using testing_support::GameWindowTest;

class MainWindow : public GameWindowTest {};

TEST_F(MainWindow, LayoutCaptionMenusAndToolBar) {
  mainWindow->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(mainWindow.get()));
  EXPECT_EQ(mainWindow->windowTitle().toStdString(),
            "Крестики-нолики в четырёхмерном пространстве. Тарвелин");
  EXPECT_EQ(mainWindow->boardPicture->geometry(), QRect(0, 29, 993, 529));
  EXPECT_EQ(mainWindow->centralWidget()->size(), QSize(993, 577));
  EXPECT_EQ(mainWindow->statusLine->geometry(), QRect(0, 558, 993, 19));
  EXPECT_EQ(mainWindow->toolBar->geometry(), QRect(0, 0, 993, 29));
  EXPECT_EQ(mainWindow->gameMenu->title().toStdString(), "Игра");
  EXPECT_EQ(mainWindow->helpMenu->title().toStdString(), "Справка");
  struct Item {
    QAction* action;
    const char* caption;
    const char* hint;
  };
  const Item items[] = {
      {mainWindow->gameMenu->menuAction(), "Игра", "Начать новую игру"},
      {mainWindow->newGameAction, "Начать заново", ""},
      {mainWindow->showLinesAction, "Показать диагонали",
       "Показывает замкнутые диагонали всех игроков      F8"},
      {mainWindow->settingsAction, "Изменить настройки", "Изменение настроек программы      F7"},
      {mainWindow->closeAction, "Выход", "Выход из программы"},
      {mainWindow->helpMenu->menuAction(), "Справка", ""},
      {mainWindow->helpAction, "Помощь", "Помощь по программе"},
      {mainWindow->aboutAction, "О программе", "О разработчике"},
  };
  for (const Item& item : items) {
    EXPECT_EQ(item.action->text().toStdString(), item.caption);
    EXPECT_EQ(item.action->property("hint").toString().toStdString(), item.hint);
    EXPECT_TRUE(item.action->shortcut().isEmpty());
  }
  const QList<QAction*> gameItems = mainWindow->gameMenu->actions();
  ASSERT_EQ(gameItems.size(), 4);
  EXPECT_EQ(gameItems[0], mainWindow->newGameAction);
  EXPECT_EQ(gameItems[3], mainWindow->closeAction);
  struct Button {
    QToolButton* button;
    QRect geometry;
    const char* hint;
  };
  const Button buttons[] = {
      {mainWindow->newGameButton, QRect(0, 2, 23, 22), "Начать новую игру      F12"},
      {mainWindow->showLinesButton, QRect(23, 2, 28, 22), "Показать диагонали      F8"},
      {mainWindow->closeButton, QRect(51, 2, 23, 22), "Закрыть программу      F10"},
      {mainWindow->helpButton, QRect(74, 2, 23, 22), "Справка в программе      F1"},
  };
  for (const Button& b : buttons) {
    EXPECT_EQ(b.button->geometry(), b.geometry);
    EXPECT_EQ(b.button->toolTip().toStdString(), b.hint);
    EXPECT_FALSE(b.button->icon().isNull());
  }
  EXPECT_EQ(mainWindow->colourMenu.Caption(0), "Красный");
  EXPECT_EQ(mainWindow->colourMenu.Caption(1), "Зелёный");
  EXPECT_EQ(mainWindow->colourMenu.Caption(2), "Синий");
  EXPECT_EQ(mainWindow->boardMenu.Caption(0), "Подсчёт очков");
  EXPECT_EQ(mainWindow->boardMenu.Caption(1), "Начать игру заново");
  EXPECT_EQ(mainWindow->boardMenu.Caption(2), "Выход");
}

TEST_F(MainWindow, StartsWithEmptyGridsEmptyBoardAndEmptyStatus) {
  EXPECT_EQ(Picture(), testing_support::EmptyGridsPicture());
  for (const int32_t cell : state.Board) {
    EXPECT_EQ(cell, game::Empty);
  }
  EXPECT_EQ(state.SideToMove, game::Nought);
  EXPECT_EQ(state.MoveCount, 0);
  EXPECT_EQ(state.CrossScore, 0);
  EXPECT_EQ(state.NoughtScore, 0);
  EXPECT_EQ(Status(), "");
}

TEST_F(MainWindow, NewGameCancelledChangesNothing) {
  Play(0, 0, 0, 0);
  const QImage picture = Picture();
  const game::GameState before = state;
  const std::string status = Status();
  sys.confirmAnswers = {false};
  mainWindow->KeyPressed(platform::VK_F12, false);
  ASSERT_EQ(sys.confirms.size(), 1u);
  EXPECT_EQ(sys.confirms[0].text, "                Сбросить игру?\r\r");
  EXPECT_EQ(sys.confirms[0].caption, "Подтверждение: сброс игры");
  EXPECT_EQ(Picture(), picture);
  EXPECT_EQ(Status(), status);
  EXPECT_TRUE(std::equal(std::begin(before.Board), std::end(before.Board), state.Board));
  EXPECT_EQ(state.MoveCount, before.MoveCount);
}

TEST_F(MainWindow, NewGameFromEveryCommandWipesAndResets) {
  using Command = std::function<void()>;
  const std::vector<std::pair<const char*, Command>> commands = {
      {"F12", [this] { mainWindow->KeyPressed(platform::VK_F12, false); }},
      {"menu", [this] { mainWindow->newGameAction->trigger(); }},
      {"tool button", [this] { mainWindow->newGameButton->click(); }},
      {"pop-up", [this] { mainWindow->boardMenu.Click(1); }},
  };
  for (const auto& [name, command] : commands) {
    SCOPED_TRACE(name);
    Play(1, 1, 1, 1);  // a nought and the computer's cross
    ASSERT_EQ(state.MoveCount, 2);
    const game::Cell choice = state.ComputerChoice;
    state.CrossScore = 3;
    command();
    EXPECT_EQ(Picture(), testing_support::EmptyGridsPicture());
    EXPECT_EQ(state.MoveCount, 0);
    EXPECT_EQ(state.CrossScore, 0);
    EXPECT_EQ(state.NoughtScore, 0);
    EXPECT_EQ(state.SideToMove, game::Nought);
    for (const int32_t cell : state.Board) {
      ASSERT_EQ(cell, game::Empty);
    }
    EXPECT_EQ(state.ComputerChoice, choice) << "the computer's last choice is kept";
    EXPECT_EQ(Status(),
              "Ход ноликов. Сделано ходов: 0. Диагонали крестиков: 0. Диагонали ноликов: 0");
  }
  EXPECT_EQ(sys.confirms.size(), commands.size());
}

// Close rules: a game in progress asks, a full board or Shift closes at once.
struct CloseCase {
  int moveCount;
  bool shiftOnF10;
  bool answer;
  bool asked;
  bool closes;
};

void PrintTo(const CloseCase& c, std::ostream* os) {
  *os << c.moveCount << " moves" << (c.shiftOnF10 ? " shift" : "") << (c.answer ? " OK" : "");
}

class CloseRules : public GameWindowTest, public ::testing::WithParamInterface<CloseCase> {};

TEST_P(CloseRules, F10) {
  const CloseCase& c = GetParam();
  mainWindow->show();
  state.MoveCount = c.moveCount;
  sys.confirmAnswers = {c.answer};
  mainWindow->KeyPressed(platform::VK_F10, c.shiftOnF10);
  EXPECT_EQ(sys.confirms.size(), c.asked ? 1u : 0u);
  if (c.asked) {
    EXPECT_EQ(sys.confirms[0].text, "       Игра не закончена. Закрыть программу?\r\r");
    EXPECT_EQ(sys.confirms[0].caption, "Подтверждение: закрытие программы");
  }
  EXPECT_EQ(mainWindow->isVisible(), !c.closes);
}

INSTANTIATE_TEST_SUITE_P(Table, CloseRules,
                         ::testing::Values(CloseCase{0, false, false, true, false},
                                           CloseCase{0, false, true, true, true},
                                           CloseCase{40, false, false, true, false},
                                           CloseCase{80, false, false, true, false},
                                           CloseCase{80, false, true, true, true},
                                           CloseCase{81, false, false, false, true},
                                           CloseCase{0, true, false, false, true},
                                           CloseCase{57, true, false, false, true}));

TEST_F(MainWindow, EveryCloseCommandAsksDuringAGame) {
  const std::vector<std::function<void()>> commands = {
      [this] { mainWindow->closeAction->trigger(); }, [this] { mainWindow->boardMenu.Click(2); },
      [this] { mainWindow->closeButton->click(); }, [this] { mainWindow->close(); }};
  mainWindow->show();
  for (const auto& command : commands) {
    sys.confirmAnswers = {false};
    command();
    EXPECT_TRUE(mainWindow->isVisible());
  }
  EXPECT_EQ(sys.confirms.size(), commands.size());
}

TEST_F(MainWindow, ShiftHeldClosesWithoutAskingOnlyWhileShiftIsReallyDown) {
  mainWindow->show();
  mainWindow->KeyPressed(platform::VK_SHIFT, true);
  EXPECT_EQ(state.ShiftHeld, 1);
  // Shift released while another window had the keyboard: the flag stays, but the key is up,
  // so the close still asks.
  sys.confirmAnswers = {false};
  mainWindow->close();
  EXPECT_EQ(sys.confirms.size(), 1u);
  EXPECT_TRUE(mainWindow->isVisible());
  EXPECT_LE(state.MoveCount, 80);
  // With Shift really down the close goes without a question.
  sys.HoldKey(platform::VK_SHIFT, 0, INT64_MAX);
  mainWindow->close();
  EXPECT_EQ(sys.confirms.size(), 1u);
  EXPECT_FALSE(mainWindow->isVisible());
  EXPECT_EQ(state.MoveCount, 82);
}

TEST_F(MainWindow, ShiftHeldFollowsKeyEventsOfTheMainWindow) {
  mainWindow->KeyPressed(0x71 /* F2 */, true);
  EXPECT_EQ(state.ShiftHeld, 1);
  EXPECT_EQ(state.MoveCount, 0) << "a key without an entry does nothing else";
  mainWindow->KeyReleased(0x71, true);
  EXPECT_EQ(state.ShiftHeld, 1);
  mainWindow->KeyReleased(platform::VK_SHIFT, false);
  EXPECT_EQ(state.ShiftHeld, 0);
}

TEST_F(MainWindow, KeysArriveThroughTheWindowAsVirtualKeys) {
  mainWindow->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(mainWindow.get()));
  QWindow* window = mainWindow->windowHandle();
  QTest::keyPress(window, Qt::Key_Shift, Qt::ShiftModifier);
  EXPECT_EQ(state.ShiftHeld, 1);
  QTest::keyRelease(window, Qt::Key_Shift, Qt::NoModifier);
  EXPECT_EQ(state.ShiftHeld, 0);
  QTest::keyClick(window, Qt::Key_F1);
  EXPECT_TRUE(helpWindow->isVisible());
  QTest::keyClick(window, Qt::Key_F9);
  ASSERT_EQ(sys.messages.size(), 1u);
  EXPECT_EQ(sys.messages[0].text, "Ничья\rX: 0; 0: 0");
  sys.confirmAnswers = {true};
  QTest::keyClick(window, Qt::Key_F12);
  EXPECT_EQ(sys.confirms.size(), 1u);
  QTest::keyClick(window, Qt::Key_F10, Qt::ShiftModifier);
  EXPECT_EQ(sys.confirms.size(), 1u);
  EXPECT_FALSE(mainWindow->isVisible());
}

TEST_F(MainWindow, F11OpensThePopUpMenuAtTheMousePointer) {
  sys.cursor = {1200, -5};  // outside the main window too
  mainWindow->KeyPressed(platform::VK_F11, false);
  ASSERT_EQ(sys.popups.size(), 1u);
  EXPECT_EQ(sys.popups[0].menu, &mainWindow->boardMenu);
  EXPECT_EQ(sys.popups[0].at, (platform::Point{1200, -5}));
}

TEST_F(MainWindow, ScoreReportFromThePopUpLeavesTheStatusBar) {
  state.ComputerOff = 1;
  Play(1, 1, 1, 0);
  const std::string status = Status();
  sys.popupChoices = {0};
  mainWindow->KeyPressed(platform::VK_F11, false);
  ASSERT_EQ(sys.messages.size(), 1u);
  EXPECT_EQ(sys.messages[0].kind, platform::MsgKind::Information);
  EXPECT_EQ(Status(), status);
}

TEST_F(MainWindow, HelpAndAboutTexts) {
  mainWindow->KeyPressed(platform::VK_F1, false);
  EXPECT_TRUE(helpWindow->isVisible());
  EXPECT_EQ(helpWindow->windowTitle().toStdString(), "Справка в программе");
  const QStringList help = helpWindow->text->toPlainText().split(QLatin1Char('\n'));
  ASSERT_EQ(help.size(), 36);
  EXPECT_EQ(help[0].toStdString(), "  Справка в программе.");
  EXPECT_EQ(help[5].toStdString(), "Подтверждения закрытия программы также не будет, если игра ");
  EXPECT_EQ(help[8].toStdString(), "выберите меню \"игра|начать заново\", или нажмите первую");
  EXPECT_EQ(help[13].toStdString(),
            " \"игра|изменить настройки\", интервал 0 соотвествует бесконечной");
  EXPECT_EQ(help[17].toStdString(), "");
  EXPECT_EQ(help[33].toStdString(),
            "то за любую диагональ будет даваться 1 очко, независимо от того, ");
  EXPECT_EQ(help[35].toStdString(), "четырёхмерная диагональ.");
  for (int i = 0; i < 36; ++i) {
    EXPECT_EQ(help[i].toStdString(), forms::HelpLines()[i]);
  }
  const int twoBlanks[] = {1, 2, 4, 8, 11, 16, 19, 22, 27, 30};
  for (const int line : twoBlanks) {
    EXPECT_TRUE(help[line - 1].startsWith(QStringLiteral("  "))) << line;
  }
  mainWindow->aboutAction->trigger();
  EXPECT_TRUE(aboutWindow->isVisible());
  EXPECT_EQ(aboutWindow->windowTitle().toStdString(), "О программе");
  const QStringList about = aboutWindow->text->toPlainText().split(QLatin1Char('\n'));
  ASSERT_EQ(about.size(), 4);
  EXPECT_EQ(about[0].toStdString(), "");
  EXPECT_EQ(about[1].toStdString(), "Версия 1.1.0.11");
  EXPECT_EQ(about[2].toStdString(), "Talvor   ");
  EXPECT_TRUE(about[3].startsWith(QStringLiteral("Домашняя страница ")));
  EXPECT_TRUE(about[3].endsWith(QStringLiteral(".     .")));
}

TEST_F(MainWindow, HelpShownAgainKeepsWhatTheUserTyped) {
  mainWindow->helpButton->click();
  helpWindow->text->setPlainText(QStringLiteral("edited"));
  mainWindow->helpAction->trigger();
  EXPECT_EQ(helpWindow->text->toPlainText().toStdString(), "edited");
}

TEST_F(MainWindow, F5RepaintsWithoutChangingThePicture) {
  Play(0, 0, 0, 0);
  const QImage picture = Picture();
  mainWindow->KeyPressed(platform::VK_F5, false);
  EXPECT_EQ(Picture(), picture);
}

}  // namespace
