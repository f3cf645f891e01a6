/*
 * Drives the main window through keys, menus, buttons and pop-ups, then checks what the user would
 * see and what app::State holds. A typical test plays a move, queues replies in sys for the
 * questions to come, issues the command, and compares the picture, the status text and the calls
 * that sys recorded. Replies have to be queued before the command, because the command asks while
 * it runs. Most tests call FormKeyDown directly; one sends real Qt key events to cover the
 * translation into virtual keys.
 */
#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QTest>
#include <QWindow>

#include "app/unit1.h"
#include "forms/unit2.h"
#include "forms/unit3.h"
#include "tests/support.h"

namespace {

using testing_support::GameWindowTest;

class MainWindow : public GameWindowTest {};

TEST_F(MainWindow, LayoutCaptionMenusAndToolBar) {
  form1->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(form1.get()));
  EXPECT_EQ(form1->windowTitle().toStdString(),
            "Крестики-нолики в четырёхмерном пространстве. Тарвелин");
  // The three parts stack without gaps: the tool bar takes 29 pixels, the picture 529 and the
  // status bar 19, which adds up to the 577 of the central widget. Changing one height means
  // moving the parts below it.
  EXPECT_EQ(form1->Image1->geometry(), QRect(0, 29, 993, 529));
  EXPECT_EQ(form1->centralWidget()->size(), QSize(993, 577));
  EXPECT_EQ(form1->StatusBar1->geometry(), QRect(0, 558, 993, 19));
  EXPECT_EQ(form1->ToolBar1->geometry(), QRect(0, 0, 993, 29));
  EXPECT_EQ(form1->Game->title().toStdString(), "Игра");
  EXPECT_EQ(form1->Help->title().toStdString(), "Справка");
  struct Item {
    QAction* action;
    const char* caption;
    const char* hint;
  };
  const Item items[] = {
      {form1->Game->menuAction(), "Игра", "Начать новую игру"},
      {form1->GameNew, "Начать заново", ""},
      {form1->N7, "Показать диагонали", "Показывает замкнутые диагонали всех игроков      F8"},
      {form1->GameOptions, "Изменить настройки", "Изменение настроек программы      F7"},
      {form1->GameExit, "Выход", "Выход из программы"},
      {form1->Help->menuAction(), "Справка", ""},
      {form1->HelpHelp, "Помощь", "Помощь по программе"},
      {form1->HelpAbout, "О программе", "О разработчике"},
  };
  for (const Item& item : items) {
    EXPECT_EQ(item.action->text().toStdString(), item.caption);
    EXPECT_EQ(item.action->property("hint").toString().toStdString(), item.hint);
    // The key named in a hint is plain text. The action itself carries no shortcut, as keys are
    // handled by the window's FormKeyDown.
    EXPECT_TRUE(item.action->shortcut().isEmpty());
  }
  const QList<QAction*> gameItems = form1->Game->actions();
  // Stops the test here on a wrong size, since the checks below index up to 3.
  ASSERT_EQ(gameItems.size(), 4);
  EXPECT_EQ(gameItems[0], form1->GameNew);
  EXPECT_EQ(gameItems[3], form1->GameExit);
  struct Button {
    QToolButton* button;
    QRect geometry;
    const char* hint;
  };
  // The buttons touch each other: each left edge is the previous left plus width, so 0 + 23 = 23,
  // 23 + 28 = 51 and 51 + 23 = 74.
  const Button buttons[] = {
      {form1->SpeedButton1, QRect(0, 2, 23, 22), "Начать новую игру      F12"},
      {form1->SpeedButton4, QRect(23, 2, 28, 22), "Показать диагонали      F8"},
      {form1->SpeedButton2, QRect(51, 2, 23, 22), "Закрыть программу      F10"},
      {form1->SpeedButton3, QRect(74, 2, 23, 22), "Справка в программе      F1"},
  };
  for (const Button& b : buttons) {
    EXPECT_EQ(b.button->geometry(), b.geometry);
    EXPECT_EQ(b.button->toolTip().toStdString(), b.hint);
    EXPECT_FALSE(b.button->icon().isNull());
  }
  EXPECT_EQ(form1->PopupMenu1.Caption(0), "Красный");
  EXPECT_EQ(form1->PopupMenu1.Caption(1), "Зелёный");
  EXPECT_EQ(form1->PopupMenu1.Caption(2), "Синий");
  EXPECT_EQ(form1->PopupMenu2.Caption(0), "Подсчёт очков");
  EXPECT_EQ(form1->PopupMenu2.Caption(1), "Начать игру заново");
  EXPECT_EQ(form1->PopupMenu2.Caption(2), "Выход");
}

TEST_F(MainWindow, StartsWithEmptyGridsEmptyBoardAndEmptyStatus) {
  EXPECT_EQ(Picture(), testing_support::EmptyGridsPicture());
  for (const int32_t cell : app::State.Board) {
    EXPECT_EQ(cell, game::Empty);
  }
  EXPECT_EQ(app::State.SideToMove, game::Nought);
  EXPECT_EQ(app::State.MoveCount, 0);
  EXPECT_EQ(app::State.CrossScore, 0);
  EXPECT_EQ(app::State.NoughtScore, 0);
  // The status is blank at start, unlike after a new game, where it reports noughts to move and
  // zero counts.
  EXPECT_EQ(Status(), "");
}

TEST_F(MainWindow, NewGameCancelledChangesNothing) {
  // A move is played first so that a reset, if it wrongly happened, would show in the picture, the
  // status and the board.
  Play(0, 0, 0, 0);
  const QImage picture = Picture();
  // This is a copy, so the board compared below is the one from before the command.
  const game::GameState before = app::State;
  const std::string status = Status();
  sys.confirmAnswers = {false};
  form1->FormKeyDown(platform::VK_F12, false);
  ASSERT_EQ(sys.confirms.size(), 1u);
  EXPECT_EQ(sys.confirms[0].text, "                Сбросить игру?\r\r");
  EXPECT_EQ(sys.confirms[0].caption, "Подтверждение: сброс игры");
  EXPECT_EQ(Picture(), picture);
  EXPECT_EQ(Status(), status);
  EXPECT_TRUE(std::equal(std::begin(before.Board), std::end(before.Board), app::State.Board));
  EXPECT_EQ(app::State.MoveCount, before.MoveCount);
}

TEST_F(MainWindow, NewGameFromEveryCommandWipesAndResets) {
  using Command = std::function<void()>;
  const std::vector<std::pair<const char*, Command>> commands = {
      {"F12", [this] { form1->FormKeyDown(platform::VK_F12, false); }},
      {"menu", [this] { form1->GameNew->trigger(); }},
      {"tool button", [this] { form1->SpeedButton1->click(); }},
      {"pop-up", [this] { form1->PopupMenu2.Click(1); }},
  };
  // Each pass relies on the previous command having emptied the board: Play needs cell 1, 1, 1, 1
  // free again and the count to reach exactly 2.
  for (const auto& [name, command] : commands) {
    SCOPED_TRACE(name);
    Play(1, 1, 1, 1);  // a nought and the computer's cross
    ASSERT_EQ(app::State.MoveCount, 2);
    const game::Cell choice = app::State.ComputerChoice;
    // One nought and one cross cannot close a line, so a score is planted; otherwise the check for
    // zero below would pass without any reset.
    app::State.CrossScore = 3;
    command();
    EXPECT_EQ(Picture(), testing_support::EmptyGridsPicture());
    EXPECT_EQ(app::State.MoveCount, 0);
    EXPECT_EQ(app::State.CrossScore, 0);
    EXPECT_EQ(app::State.NoughtScore, 0);
    EXPECT_EQ(app::State.SideToMove, game::Nought);
    for (const int32_t cell : app::State.Board) {
      ASSERT_EQ(cell, game::Empty);
    }
    EXPECT_EQ(app::State.ComputerChoice, choice) << "the computer's last choice is kept";
    EXPECT_EQ(Status(),
              "Ход ноликов. Сделано ходов: 0. Диагонали крестиков: 0. Диагонали ноликов: 0");
  }
  // One question per command, so no route skips the confirmation or asks twice. This test queues
  // no replies itself and relies on the question being accepted.
  EXPECT_EQ(sys.confirms.size(), commands.size());
}

// Close rules: a game in progress asks, a full board or Shift closes at once.
struct CloseCase {
  // Written straight into app::State while the board stays empty. A full board is 3 * 3 * 3 * 3 =
  // 81 moves.
  int moveCount;
  bool shiftOnF10;
  // The reply is queued in every row, but it has a say only where asked is true.
  bool answer;
  bool asked;
  bool closes;
};

// GoogleTest finds this by argument type and uses it to describe the row in a failure message, so
// it has to stay in the namespace of CloseCase.
void PrintTo(const CloseCase& c, std::ostream* os) {
  *os << c.moveCount << " moves" << (c.shiftOnF10 ? " shift" : "") << (c.answer ? " OK" : "");
}

class CloseRules : public GameWindowTest, public ::testing::WithParamInterface<CloseCase> {};

TEST_P(CloseRules, F10) {
  const CloseCase& c = GetParam();
  // The window must be visible beforehand, or the final visibility check could not tell a close
  // from a window that was never shown.
  form1->show();
  app::State.MoveCount = c.moveCount;
  sys.confirmAnswers = {c.answer};
  form1->FormKeyDown(platform::VK_F10, c.shiftOnF10);
  EXPECT_EQ(sys.confirms.size(), c.asked ? 1u : 0u);
  if (c.asked) {
    EXPECT_EQ(sys.confirms[0].text, "       Игра не закончена. Закрыть программу?\r\r");
    EXPECT_EQ(sys.confirms[0].caption, "Подтверждение: закрытие программы");
  }
  EXPECT_EQ(form1->isVisible(), !c.closes);
}

// The rows at 80 and 81 pin the boundary: with one cell left F10 still asks, with none left it
// closes even though the queued reply is a refusal. The Shift rows do the same for 0 and 57 moves.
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
      [this] { form1->GameExit->trigger(); }, [this] { form1->PopupMenu2.Click(2); },
      [this] { form1->SpeedButton2->click(); }, [this] { form1->close(); }};
  form1->show();
  for (const auto& command : commands) {
    // Each question is refused, which keeps the window open for the next command in the list.
    sys.confirmAnswers = {false};
    command();
    EXPECT_TRUE(form1->isVisible());
  }
  EXPECT_EQ(sys.confirms.size(), commands.size());
}

TEST_F(MainWindow, ShiftHeldClosesWithoutAskingOnlyWhileShiftIsReallyDown) {
  form1->show();
  // Sets the flag through the key event alone; sys has not been told that the key is down, so the
  // two sources disagree on purpose.
  form1->FormKeyDown(platform::VK_SHIFT, true);
  EXPECT_EQ(app::State.ShiftHeld, 1);
  // Shift released while another window had the keyboard: the flag stays, but the key is up,
  // so the close still asks.
  sys.confirmAnswers = {false};
  form1->close();
  EXPECT_EQ(sys.confirms.size(), 1u);
  EXPECT_TRUE(form1->isVisible());
  // A refused close must leave the count in the range of an unfinished game.
  EXPECT_LE(app::State.MoveCount, 80);
  // With Shift really down the close goes without a question.
  sys.HoldKey(platform::VK_SHIFT, 0, INT64_MAX);
  form1->close();
  EXPECT_EQ(sys.confirms.size(), 1u);
  EXPECT_FALSE(form1->isVisible());
  // Closing with Shift down leaves the count at 82, one more than the board has cells, so play
  // cannot produce this value.
  EXPECT_EQ(app::State.MoveCount, 82);
}

TEST_F(MainWindow, ShiftHeldFollowsKeyEventsOfTheMainWindow) {
  // The flag follows the shift argument, not the key code: F2 with Shift sets it, and releasing F2
  // while Shift is still reported leaves it set.
  form1->FormKeyDown(0x71 /* F2 */, true);
  EXPECT_EQ(app::State.ShiftHeld, 1);
  EXPECT_EQ(app::State.MoveCount, 0) << "a key without an entry does nothing else";
  form1->FormKeyUp(0x71, true);
  EXPECT_EQ(app::State.ShiftHeld, 1);
  form1->FormKeyUp(platform::VK_SHIFT, false);
  EXPECT_EQ(app::State.ShiftHeld, 0);
}

TEST_F(MainWindow, KeysArriveThroughTheWindowAsVirtualKeys) {
  form1->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(form1.get()));
  // The native window exists once the form has been shown. Sending events straight to it keeps
  // them going to form1 even after F1 has opened the help window.
  QWindow* window = form1->windowHandle();
  QTest::keyPress(window, Qt::Key_Shift, Qt::ShiftModifier);
  EXPECT_EQ(app::State.ShiftHeld, 1);
  QTest::keyRelease(window, Qt::Key_Shift, Qt::NoModifier);
  EXPECT_EQ(app::State.ShiftHeld, 0);
  QTest::keyClick(window, Qt::Key_F1);
  EXPECT_TRUE(form2->isVisible());
  QTest::keyClick(window, Qt::Key_F9);
  ASSERT_EQ(sys.messages.size(), 1u);
  // No move has been made, so both scores are 0 and the report is a draw.
  EXPECT_EQ(sys.messages[0].text, "Ничья\rX: 0; 0: 0");
  sys.confirmAnswers = {true};
  QTest::keyClick(window, Qt::Key_F12);
  EXPECT_EQ(sys.confirms.size(), 1u);
  QTest::keyClick(window, Qt::Key_F10, Qt::ShiftModifier);
  // The count is still the one from F12, which shows that the Shift modifier reached the close
  // command and suppressed its question.
  EXPECT_EQ(sys.confirms.size(), 1u);
  EXPECT_FALSE(form1->isVisible());
}

TEST_F(MainWindow, F11OpensThePopUpMenuAtTheMousePointer) {
  sys.cursor = {1200, -5};  // outside the main window too
  form1->FormKeyDown(platform::VK_F11, false);
  ASSERT_EQ(sys.popups.size(), 1u);
  EXPECT_EQ(sys.popups[0].menu, &form1->PopupMenu2);
  // The position must be passed on unchanged, neither clamped to the 993 pixel width nor to zero.
  EXPECT_EQ(sys.popups[0].at, (platform::Point{1200, -5}));
}

TEST_F(MainWindow, ScoreReportFromThePopUpLeavesTheStatusBar) {
  // With the computer off, Play adds a nought without an answering cross.
  app::State.ComputerOff = 1;
  Play(1, 1, 1, 0);
  const std::string status = Status();
  // Entry 0 of PopupMenu2 is the score report; the choice is taken when F11 opens the menu.
  sys.popupChoices = {0};
  form1->FormKeyDown(platform::VK_F11, false);
  ASSERT_EQ(sys.messages.size(), 1u);
  EXPECT_EQ(sys.messages[0].kind, platform::MsgKind::Information);
  EXPECT_EQ(Status(), status);
}

TEST_F(MainWindow, HelpAndAboutTexts) {
  form1->FormKeyDown(platform::VK_F1, false);
  EXPECT_TRUE(form2->isVisible());
  EXPECT_EQ(form2->windowTitle().toStdString(), "Справка в программе");
  const QStringList help = form2->RichEdit1->toPlainText().split(QLatin1Char('\n'));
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
  // Compares the whole text with its source table. The literals above are still needed, because
  // they catch a change made in the table itself.
  for (int i = 0; i < 36; ++i) {
    EXPECT_EQ(help[i].toStdString(), forms::HelpLines()[i]);
  }
  // These numbers count from 1, hence the line - 1 below: 1 stands for help[0], the title.
  const int twoBlanks[] = {1, 2, 4, 8, 11, 16, 19, 22, 27, 30};
  for (const int line : twoBlanks) {
    EXPECT_TRUE(help[line - 1].startsWith(QStringLiteral("  "))) << line;
  }
  form1->HelpAbout->trigger();
  EXPECT_TRUE(form3->isVisible());
  EXPECT_EQ(form3->windowTitle().toStdString(), "О программе");
  const QStringList about = form3->RichEdit1->toPlainText().split(QLatin1Char('\n'));
  ASSERT_EQ(about.size(), 4);
  EXPECT_EQ(about[0].toStdString(), "");
  EXPECT_EQ(about[1].toStdString(), "Версия 1.1.0.11");
  EXPECT_EQ(about[2].toStdString(), "Talvor   ");
  // The last line is checked at its two ends; its middle is not compared.
  EXPECT_TRUE(about[3].startsWith(QStringLiteral("Домашняя страница ")));
  EXPECT_TRUE(about[3].endsWith(QStringLiteral(".     .")));
}

TEST_F(MainWindow, HelpShownAgainKeepsWhatTheUserTyped) {
  form1->SpeedButton3->click();
  // Replaces the text by hand, so that a reload on the second opening would be noticed. The two
  // openings use different commands, the tool button and the menu.
  form2->RichEdit1->setPlainText(QStringLiteral("edited"));
  form1->HelpHelp->trigger();
  EXPECT_EQ(form2->RichEdit1->toPlainText().toStdString(), "edited");
}

TEST_F(MainWindow, F5RepaintsWithoutChangingThePicture) {
  // A mark has to be on the board, or a repaint that drew just the empty grids would pass too.
  Play(0, 0, 0, 0);
  const QImage picture = Picture();
  form1->FormKeyDown(platform::VK_F5, false);
  EXPECT_EQ(Picture(), picture);
}

}  // namespace
