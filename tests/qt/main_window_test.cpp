// The main window on Qt: its layout, menus and tool buttons, and the path of keys, clicks and
// close requests from its widgets to the program.
#include "qt/main_window.h"

#include <gtest/gtest.h>

#include <QCloseEvent>
#include <QCoreApplication>
#include <QFile>
#include <QKeyEvent>
#include <QPaintEvent>
#include <QTest>
#include <QWindow>

#include "shell/keys.h"
#include "shell/layout.h"
#include "shell/texts.h"
#include "tests/qt/qt_support.h"

namespace {

using shell::Command;
using testing_support::WindowTest;

// Adds a whole move to the WindowTest fixture. The scripted answers have to be queued in ui before
// the action that asks for them, since the question is put from inside that action and the script
// replies at once.
class MainWindow : public WindowTest {
 protected:
  // Clicks the middle of a drawn cell and chooses a colour (0..2) in the colour menu.
  void Play(int col, int row, int layer, int colour) {
    // The choice is queued first because the click itself opens the colour menu and takes its
    // answer from the script.
    ui.popupChoices.push_back(colour);
    const testing_support::PicturePoint p = testing_support::CellCentre(col, row, layer);
    ClickAt(p.x, p.y);
  }
};

// The picture on screen is the shell's pixels, shared and not copied.
TEST_F(MainWindow, ShowsTheProgramsPicture) {
  const shell::Pixmap& pixels = program->Picture();
  // Addresses are compared, not contents: a copy with equal pixels would fail here.
  EXPECT_EQ(Picture().constBits(), reinterpret_cast<const uchar*>(pixels.Data()));
  EXPECT_EQ(Picture().size(), QSize(pixels.Width(), pixels.Height()));
  EXPECT_EQ(Picture().pixel(40, 300), testing_support::kBlack);
}

// The paint events of a widget: the regions they painted.
class PaintSpy : public QObject {
 public:
  // Qt drops the filter by itself when the spy is destroyed, so a spy can live on a test's stack
  // while the widget lives on.
  explicit PaintSpy(QWidget* widget) { widget->installEventFilter(this); }
  QRegion painted;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint) {
      // The regions are united, so a spot painted twice still counts once in an area summed from
      // them.
      painted += static_cast<QPaintEvent*>(event)->region();
    }
    // The base returns false, which lets the event go on to the widget: the spy looks on and the
    // widget still paints.
    return QObject::eventFilter(watched, event);
  }
};

// A move paints only the parts of the board that show its marks, and the board on screen is
// the program's picture afterwards.
TEST_F(MainWindow, AMovePaintsOnlyItsMarks) {
  mainWindow->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(mainWindow.get()));
  // Delivers the paints still queued from showing the window, so that the spy installed next does
  // not count them as the move's.
  QCoreApplication::processEvents();
  PaintSpy spy(mainWindow->boardPicture);
  Play(1, 1, 1, 0);
  // One click makes two moves because the computer answers it. With ComputerOff set, as in the
  // test with real mouse events, a click leaves a count of 1.
  ASSERT_EQ(state.MoveCount, 2);
  QCoreApplication::processEvents();
  ASSERT_FALSE(spy.painted.isEmpty());
  int64_t area = 0;
  // The rectangles of a QRegion do not overlap, so the sum of their areas is the painted area.
  for (const QRect& r : spy.painted) {
    area += int64_t{r.width()} * r.height();
  }
  // The board has 993 * 529 = 525297 pixels, and less than a twentieth of them may be painted: an
  // area of 26264 passes (525280) and 26265 fails (525300). Multiplying the area avoids a rounded
  // division.
  EXPECT_LT(area * 20, int64_t{993} * 529);
  const QImage shown =
      mainWindow->boardPicture->grab().toImage().convertToFormat(QImage::Format_RGB32);
  // Both images are brought to one format first, since QImage takes images of different formats as
  // unequal.
  EXPECT_EQ(shown, Picture().convertToFormat(QImage::Format_RGB32));
}

TEST_F(MainWindow, LayoutCaptionMenusAndToolBar) {
  mainWindow->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(mainWindow.get()));
  EXPECT_EQ(mainWindow->windowTitle().toStdString(),
            "Крестики-нолики в четырёхмерном пространстве. Тарвелин");
  // The heights add up without a gap: the tool bar takes rows 0 to 28, the board starts at 29, the
  // status line at 29 + 529 = 558, and 558 + 19 gives the 577 of the central widget.
  EXPECT_EQ(mainWindow->boardPicture->geometry(), QRect(0, 29, 993, 529));
  EXPECT_EQ(mainWindow->centralWidget()->size(), QSize(993, 577));
  EXPECT_EQ(mainWindow->statusLine->geometry(), QRect(0, 558, 993, 19));
  EXPECT_EQ(mainWindow->toolBar->geometry(), QRect(0, 0, 993, 29));
  EXPECT_EQ(mainWindow->MenuOf(shell::Menu::Game)->title().toStdString(), "Игра");
  EXPECT_EQ(mainWindow->MenuOf(shell::Menu::Help)->title().toStdString(), "Справка");
  struct Item {
    QAction* action;
    const char* caption;
    const char* hint;
  };
  const Item items[] = {
      {mainWindow->MenuOf(shell::Menu::Game)->menuAction(), "Игра", "Начать новую игру"},
      {mainWindow->Action(Command::NewGame), "Начать заново", ""},
      {mainWindow->Action(Command::ShowLines), "Показать диагонали",
       "Показывает замкнутые диагонали всех игроков      F8"},
      {mainWindow->Action(Command::Settings), "Изменить настройки",
       "Изменение настроек программы      F7"},
      {mainWindow->Action(Command::Close), "Выход", "Выход из программы"},
      {mainWindow->MenuOf(shell::Menu::Help)->menuAction(), "Справка", ""},
      {mainWindow->Action(Command::Help), "Помощь", "Помощь по программе"},
      {mainWindow->Action(Command::About), "О программе", "О разработчике"},
  };
  for (const Item& item : items) {
    EXPECT_EQ(item.action->text().toStdString(), item.caption);
    // The hint is a dynamic property of the action. One that was never set reads as an empty
    // string, so "" here also matches an action without a hint.
    EXPECT_EQ(item.action->property("hint").toString().toStdString(), item.hint);
    // A hint may name a key, but the action has no Qt shortcut: a shortcut would take the key
    // press before the window's own key handling could pass it to the program.
    EXPECT_TRUE(item.action->shortcut().isEmpty());
  }
  const QList<QAction*> gameItems = mainWindow->MenuOf(shell::Menu::Game)->actions();
  // Asserted and not just expected, because gameItems[3] below would be out of range in a shorter
  // menu.
  ASSERT_EQ(gameItems.size(), 4);
  EXPECT_EQ(gameItems[0], mainWindow->Action(Command::NewGame));
  EXPECT_EQ(gameItems[3], mainWindow->Action(Command::Close));
  struct Button {
    QToolButton* button;
    QRect geometry;
    const char* hint;
  };
  // The buttons stand side by side, each x being the sum of the widths before it: 0, 23, 23 + 28 =
  // 51, 51 + 23 = 74.
  const Button buttons[] = {
      {mainWindow->ToolButtonOf(Command::NewGame), QRect(0, 2, 23, 22),
       "Начать новую игру      F12"},
      {mainWindow->ToolButtonOf(Command::ShowLines), QRect(23, 2, 28, 22),
       "Показать диагонали      F8"},
      {mainWindow->ToolButtonOf(Command::Close), QRect(51, 2, 23, 22),
       "Закрыть программу      F10"},
      {mainWindow->ToolButtonOf(Command::Help), QRect(74, 2, 23, 22),
       "Справка в программе      F1"},
  };
  for (const Button& b : buttons) {
    EXPECT_EQ(b.button->geometry(), b.geometry);
    EXPECT_EQ(b.button->toolTip().toStdString(), b.hint);
  }
  // Every tool button of the layout shows its picture, a button added to it too, and the
  // picture is one of the program's resources.
  for (const shell::layout::ToolButton& b : shell::layout::ToolButtons) {
    EXPECT_FALSE(mainWindow->ToolButtonOf(b.command)->icon().isNull()) << b.picture;
    // A QIcon made from the name of a missing file is not null, so the check above cannot notice a
    // lost picture and the resource is looked up as well.
    EXPECT_TRUE(QFile::exists(QStringLiteral(":/pictures/%1.svg").arg(QLatin1String(b.picture))))
        << b.picture;
  }
}

TEST_F(MainWindow, EveryCloseCommandAsksDuringAGame) {
  const std::vector<std::function<void()>> commands = {
      [this] { mainWindow->Action(Command::Close)->trigger(); },
      [this] {
        // F11 goes through a pop-up, where choice 2, counted from 0, is the one that leads to the
        // closing question.
        ui.popupChoices = {2};
        program->KeyDown(shell::KeyF11, false);
      },
      [this] { mainWindow->ToolButtonOf(Command::Close)->click(); },
      [this] { mainWindow->close(); }};
  mainWindow->show();
  for (const auto& command : commands) {
    // The answer is set afresh for each way of closing, and it refuses, so the window is still
    // there for the next way.
    ui.confirmAnswers = {false};
    command();
    EXPECT_TRUE(mainWindow->isVisible());
  }
  // The count tells a refused close from a command that did nothing, which would leave the window
  // visible too.
  EXPECT_EQ(ui.confirms.size(), commands.size());
}

// The window system's close, delivered while the window's own close asks its question (no box
// of Qt's is open here to refuse it), takes the window down; the question's Cancel brings it
// back.
TEST_F(MainWindow, AWindowClosedDuringItsQuestionComesBackOnCancel) {
  mainWindow->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(mainWindow.get()));
  ui.onConfirm = [this] {
    ui.onConfirm = nullptr;
    QCloseEvent close;
    // The event is sent to the QWindow, below the widget, and sendEvent returns after it has been
    // handled, so the window is already down when the question gets its answer.
    QCoreApplication::sendEvent(mainWindow->windowHandle(), &close);
  };
  ui.confirmAnswers = {false};
  mainWindow->Action(Command::Close)->trigger();
  // Two closes, one question: the close that arrives while the question is open must not ask
  // again.
  ASSERT_EQ(ui.confirms.size(), 1u);
  EXPECT_TRUE(QTest::qWaitForWindowExposed(mainWindow.get()));
  EXPECT_TRUE(mainWindow->isVisible());
}

TEST_F(MainWindow, KeysArriveThroughTheWindowAsVirtualKeys) {
  mainWindow->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(mainWindow.get()));
  // Keys are sent to the native window's object, so they take Qt's normal way to the widget that
  // handles them instead of being handed to the program directly.
  QWindow* window = mainWindow->windowHandle();
  QTest::keyPress(window, Qt::Key_Shift, Qt::ShiftModifier);
  EXPECT_EQ(state.ShiftHeld, 1);
  QTest::keyRelease(window, Qt::Key_Shift, Qt::NoModifier);
  EXPECT_EQ(state.ShiftHeld, 0);
  QTest::keyClick(window, Qt::Key_F1);
  EXPECT_TRUE(helpWindow()->isVisible());
  QTest::keyClick(window, Qt::Key_F9);
  ASSERT_EQ(ui.messages.size(), 1u);
  // The bare carriage return is still in the text because the scripted box records it before any
  // conversion for a Qt box.
  EXPECT_EQ(ui.messages[0].text, "Ничья\rX: 0; 0: 0");
  ui.confirmAnswers = {true};
  QTest::keyClick(window, Qt::Key_F12);
  EXPECT_EQ(ui.confirms.size(), 1u);
  // Shift+F10 closes without asking: the count stays at the one question that F12 raised, and the
  // window is gone.
  QTest::keyClick(window, Qt::Key_F10, Qt::ShiftModifier);
  EXPECT_EQ(ui.confirms.size(), 1u);
  EXPECT_FALSE(mainWindow->isVisible());
}

TEST_F(MainWindow, HelpAndAboutTexts) {
  program->KeyDown(shell::KeyF1, false);
  EXPECT_TRUE(helpWindow()->isVisible());
  EXPECT_EQ(helpWindow()->windowTitle().toStdString(), "Справка в программе");
  // toPlainText() puts a '\n' between paragraphs and none where a line merely wraps on screen, so
  // the number of parts does not depend on the width of the window.
  const QStringList help = helpWindow()->text->toPlainText().split(QLatin1Char('\n'));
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
  // Compares the whole text with the shell's table; the literals above also pin some lines, so a
  // change to the table itself is noticed.
  for (int i = 0; i < 36; ++i) {
    EXPECT_EQ(help[i].toStdString(), shell::texts::HelpLines()[i]);
  }
  // These line numbers count from 1, hence the line - 1 below: 2 stands for help[1].
  const int twoBlanks[] = {1, 2, 4, 8, 11, 16, 19, 22, 27, 30};
  for (const int line : twoBlanks) {
    EXPECT_TRUE(help[line - 1].startsWith(QStringLiteral("  "))) << line;
  }
  mainWindow->Action(Command::About)->trigger();
  EXPECT_TRUE(aboutWindow()->isVisible());
  EXPECT_EQ(aboutWindow()->windowTitle().toStdString(), "О программе");
  const QStringList about = aboutWindow()->text->toPlainText().split(QLatin1Char('\n'));
  // The empty first line counts as one of the four.
  ASSERT_EQ(about.size(), 4);
  EXPECT_EQ(about[0].toStdString(), "");
  EXPECT_EQ(about[1].toStdString(), "Версия 1.1.0.11");
  EXPECT_EQ(about[2].toStdString(), "Talvor   ");
  EXPECT_TRUE(about[3].startsWith(QStringLiteral("Домашняя страница ")));
  EXPECT_TRUE(about[3].endsWith(QStringLiteral(".     .")));
}

// The text is changed between two openings, one by the tool button and one by the menu item.
// Showing the window again must not fill it afresh, or the user's text would be lost.
TEST_F(MainWindow, HelpShownAgainKeepsWhatTheUserTyped) {
  mainWindow->ToolButtonOf(Command::Help)->click();
  helpWindow()->text->setPlainText(QStringLiteral("edited"));
  mainWindow->Action(Command::Help)->trigger();
  EXPECT_EQ(helpWindow()->text->toPlainText().toStdString(), "edited");
}

TEST_F(MainWindow, F5RepaintsWithoutChangingThePicture) {
  Play(0, 0, 0, 0);
  // A deep copy is needed: the image shares the program's pixels, so a plain QImage copy would
  // change along with them and the comparison would prove nothing.
  const QImage picture = Picture().copy();
  program->KeyDown(shell::KeyF5, false);
  EXPECT_EQ(Picture(), picture);
}

TEST_F(MainWindow, ToolButtonsAndMenuItemsRunTheirCommands) {
  // One refusal for each of the two new game commands below.
  ui.confirmAnswers = {false, false};
  mainWindow->ToolButtonOf(Command::NewGame)->click();
  mainWindow->MenuOf(shell::Menu::Game)->actions().at(0)->trigger();
  ASSERT_EQ(ui.confirms.size(), 2u);
  EXPECT_EQ(ui.confirms[1].caption, shell::texts::NewGameCaption);
  mainWindow->ToolButtonOf(Command::Help)->click();
  EXPECT_TRUE(helpWindow()->isVisible());
}

TEST_F(MainWindow, ClicksThroughRealMouseEventsOnThePicture) {
  // With the computer off no reply follows, so the status line can be checked for exactly one
  // move.
  state.InUse.ComputerOff = 1;
  mainWindow->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(mainWindow.get()));
  const testing_support::PicturePoint p = testing_support::CellCentre(2, 1, 0);
  ui.popupChoices = {2};
  // The pointer is moved first because the program's Click() takes no point: it acts on the
  // position that the last mouse move left in the state.
  QTest::mouseMove(mainWindow->boardPicture, QPoint(p.x, p.y));
  QTest::mouseClick(mainWindow->boardPicture, Qt::LeftButton, Qt::NoModifier, QPoint(p.x, p.y));
  EXPECT_EQ(state.CursorX, p.x);
  EXPECT_EQ(state.CursorY, p.y);
  // The first three numbers are the cell and the fourth is the colour picked in the pop-up, so
  // choice 2 on cell (2, 1, 0) fills {2, 1, 0, 2}.
  EXPECT_EQ(state.At({2, 1, 0, 2}), game::Nought);
  EXPECT_EQ(Status(),
            "Ход крестиков. Сделано ходов: 1. Диагонали крестиков: 0. Диагонали ноликов: 0");
  // A right click is no click on the picture.
  ui.popupChoices = {0};
  QTest::mouseClick(mainWindow->boardPicture, Qt::RightButton, Qt::NoModifier, QPoint(p.x, p.y));
  // The one pop-up is the left click's; a right click that was taken as a click would make it two.
  EXPECT_EQ(ui.popups.size(), 1u);
}

// Unlike the close commands, this close asks nothing: no answer is queued, and the list of
// questions has to stay empty.
TEST_F(MainWindow, MissingSettingsFileDisablesTheItemAndClosesWithoutAQuestion) {
  mainWindow->show();
  Play(1, 1, 1, 1);
  program->KeyDown(shell::KeyF7, false);  // there is no settings file in the test's directory
  EXPECT_FALSE(mainWindow->Action(Command::Settings)->isEnabled());
  EXPECT_TRUE(ui.confirms.empty());
  EXPECT_FALSE(mainWindow->isVisible());
}

}  // namespace
