// What a screen reader meets on the main window, through Qt's accessibility interfaces: the
// board as a table of its drawn cells, their Press, the events of a move, and the Press of the
// commands, which returns before the command runs.
#include "qt/board_accessible.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QTest>
#include <vector>

#include "qt/qt_ui.h"
#include "shell/board_commands.h"
#include "shell/board_text.h"
#include "shell/layout.h"
#include "tests/qt/qt_support.h"

namespace {

using game::Cell;
using shell::Command;

class BoardAccess : public testing_support::WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    mainWindow->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(mainWindow.get()));
    board = QAccessible::queryAccessibleInterface(mainWindow->boardPicture);
    ASSERT_NE(board, nullptr);
  }
  QAccessibleInterface* CellAt(const Cell& cell) const {
    return board->child(qt::CellChildIndex(cell));
  }
  static void Press(QAccessibleInterface* iface) {
    ASSERT_NE(iface->actionInterface(), nullptr);
    iface->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
  }
  QAccessibleInterface* board = nullptr;
};

TEST_F(BoardAccess, IsATableOfTheDrawnCellsWithTheirWordsAndBoxes) {
  EXPECT_EQ(board->role(), QAccessible::List);
  ASSERT_EQ(board->childCount(), 27);
  QAccessibleTableInterface* table = board->tableInterface();
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(table->rowCount(), 3);
  EXPECT_EQ(table->columnCount(), 9);
  state.Board[game::CellIndex(2, 1, 1, 0)] = game::Nought;
  for (int i = 0; i < 27; ++i) {
    const Cell cell = qt::CellOfChild(i);
    QAccessibleInterface* child = board->child(i);
    SCOPED_TRACE(shell::CellPlaceText(cell));
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(child, board->child(i)) << "a cell keeps its interface";
    EXPECT_EQ(board->indexOfChild(child), i);
    EXPECT_EQ(child->parent(), board);
    EXPECT_EQ(child->role(), QAccessible::ListItem);
    EXPECT_EQ(child->text(QAccessible::Name).toStdString(), shell::CellText(state, cell));
    EXPECT_EQ(table->cellAt(cell.Row, cell.Layer * 3 + cell.Col), child);
    const shell::Box box = shell::CellBox(cell);
    EXPECT_EQ(child->rect(), QRect(mainWindow->boardPicture->mapToGlobal(QPoint(box.Left, box.Top)),
                                   QSize(box.Width, box.Height)));
    const shell::Point centre = shell::CellCentre(cell);
    const QPoint global = mainWindow->boardPicture->mapToGlobal(QPoint(centre.X, centre.Y));
    EXPECT_EQ(board->childAt(global.x(), global.y()), child);
  }
  EXPECT_EQ(CellAt(Cell{2, 1, 1, 0})->text(QAccessible::Name).toStdString(),
            "средняя 2 3. Красный нолик.");
  // Points in no cell: a gap between grids, above the grids, the right edge of a grid.
  for (const QPoint p : {QPoint(300, 200), QPoint(100, 20), QPoint(280, 150)}) {
    const QPoint global = mainWindow->boardPicture->mapToGlobal(p);
    EXPECT_EQ(board->childAt(global.x(), global.y()), nullptr) << p.x() << "," << p.y();
  }
  EXPECT_EQ(board->child(-1), nullptr);
  EXPECT_EQ(board->child(27), nullptr);
}

TEST_F(BoardAccess, PressClicksTheCellOnceTheCallHasReturned) {
  program->MouseMove(7, 9);
  ui.popupChoices.push_back(2);
  QAccessibleInterface* cell = CellAt(Cell{0, 2, 1, 0});
  Press(cell);
  EXPECT_TRUE(ui.popups.empty()) << "the menu opened inside the call";
  QCoreApplication::processEvents();
  ASSERT_EQ(ui.popups.size(), 1u);
  EXPECT_EQ(state.Board[game::CellIndex(0, 2, 1, 2)], game::Nought);
  EXPECT_EQ(cell->text(QAccessible::Name).toStdString(), "средняя 3 1. Синий нолик.");
  // The mouse's own position is kept for its next click.
  EXPECT_EQ(state.CursorX, 7);
  EXPECT_EQ(state.CursorY, 9);
  // A full cell opens its menu with nothing to choose, as a click does.
  state.Board[game::CellIndex(0, 2, 1, 0)] = game::Cross;
  state.Board[game::CellIndex(0, 2, 1, 1)] = game::Cross;
  ui.popupChoices.push_back(0);
  Press(cell);
  QCoreApplication::processEvents();
  ASSERT_EQ(ui.popups.size(), 2u);
  EXPECT_EQ(ui.popups[1].enabled, (std::vector<bool>{false, false, false}));
  EXPECT_EQ(state.MoveCount, 2);
}

// The events a screen reader hears of one move: a name change of each changed cell, and one
// notification of the user's mark and the computer's answer with the status text.
TEST_F(BoardAccess, AMoveRenamesItsCellsAndIsToldOnce) {
  struct Heard {
    QAccessible::Event type;
    int child;
    QAccessible::Role role;
    QString text;
  };
  static std::vector<Heard> heard;
  heard.clear();
  const QAccessible::UpdateHandler previous =
      QAccessible::installUpdateHandler([](QAccessibleEvent* event) {
        QAccessibleInterface* iface = event->accessibleInterface();
        heard.push_back({event->type(), event->child(), iface ? iface->role() : QAccessible::NoRole,
                         iface ? iface->text(QAccessible::Name) : QString()});
      });
  const bool wasActive = QAccessible::isActive();
  QAccessible::setActive(true);
  if (!QAccessible::isActive()) {
    QAccessible::installUpdateHandler(previous);
    GTEST_SKIP() << "no accessibility on this platform; the AT-SPI test hears the events";
  }
  ui.popupChoices.push_back(0);
  const testing_support::PicturePoint p = testing_support::CellCentre(1, 1, 1);
  ClickAt(p.x, p.y);
  QCoreApplication::processEvents();
  QAccessible::setActive(wasActive);
  QAccessible::installUpdateHandler(previous);

  int answer = -1;
  for (int i = 0; i < game::CellCount; ++i) {
    if (state.Board[i] == game::Cross) {
      answer = i;
    }
  }
  ASSERT_GE(answer, 0);
  const Cell crossCell = game::CellAt(answer);
  std::vector<int> renamed;
  std::vector<QString> told;
  for (const Heard& h : heard) {
    if (h.type == QAccessible::NameChanged && h.role == QAccessible::ListItem) {
      renamed.push_back(h.child);
    }
    if (h.type == QAccessible::ObjectShow && h.role == QAccessible::Notification) {
      told.push_back(h.text);
    }
  }
  const int pressed = qt::CellChildIndex(Cell{1, 1, 1, 0});
  const int answered = qt::CellChildIndex(crossCell);
  EXPECT_EQ(renamed, (std::vector<int>{pressed, answered}));
  ASSERT_EQ(told.size(), 1u);
  EXPECT_EQ(told[0].toStdString(),
            "Нолик, средняя 2 2 красный. Ответ "
            "компьютера. " +
                shell::MarkText(crossCell, game::Cross) + ". " + Status());
}

// Press on a tool button or a menu item returns before its command runs, so that a
// confirmation's box does not hold the caller.
TEST_F(BoardAccess, PressOnACommandRunsItAfterTheCall) {
  ui.defaultConfirm = false;
  QAccessibleInterface* button =
      QAccessible::queryAccessibleInterface(mainWindow->ToolButtonOf(shell::Command::NewGame));
  EXPECT_EQ(button->role(), QAccessible::Button);
  EXPECT_EQ(button->text(QAccessible::Name).toStdString(), "Начать новую игру");
  Press(button);
  EXPECT_TRUE(ui.confirms.empty());
  QCoreApplication::processEvents();
  EXPECT_EQ(ui.confirms.size(), 1u);

  QAccessibleInterface* menu =
      QAccessible::queryAccessibleInterface(mainWindow->MenuOf(shell::Menu::Game));
  QAccessibleInterface* item = menu->child(0);
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->role(), QAccessible::MenuItem);
  EXPECT_EQ(item->text(QAccessible::Name).toStdString(), "Начать заново");
  Press(item);
  EXPECT_EQ(ui.confirms.size(), 1u);
  QCoreApplication::processEvents();
  EXPECT_EQ(ui.confirms.size(), 2u);
  // A mouse click still runs the command at once.
  mainWindow->ToolButtonOf(shell::Command::NewGame)->click();
  EXPECT_EQ(ui.confirms.size(), 3u);
}

TEST_F(BoardAccess, WindowsHaveTheirRolesAndTheDelayFieldItsLabel) {
  EXPECT_EQ(QAccessible::queryAccessibleInterface(helpWindow())->role(), QAccessible::Window);
  EXPECT_EQ(QAccessible::queryAccessibleInterface(aboutWindow())->role(), QAccessible::Window);
  EXPECT_EQ(QAccessible::queryAccessibleInterface(settingsDialog())->role(), QAccessible::Dialog);
  QAccessibleInterface* field = QAccessible::queryAccessibleInterface(settingsDialog()->edits[0]);
  EXPECT_EQ(field->text(QAccessible::Name).toStdString(),
            "Задержка, при показе замкнутых диагоналей (в секундах)");
  const auto labels = field->relations(QAccessible::Label);
  ASSERT_EQ(labels.size(), 1);
  EXPECT_EQ(labels[0].first->object(), settingsDialog()->labels[0]);
}

// The news hangs in the tree where its parent lists it: the status bar's last child.
TEST_F(BoardAccess, TheNewsIsTheStatusBarsLastChild) {
  QAccessibleInterface* bar = QAccessible::queryAccessibleInterface(mainWindow->statusLine);
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(bar->role(), QAccessible::StatusBar);
  ASSERT_GE(bar->childCount(), 2);
  QAccessibleInterface* news = bar->child(bar->childCount() - 1);
  ASSERT_NE(news, nullptr);
  EXPECT_EQ(news->role(), QAccessible::Notification);
  EXPECT_EQ(news->parent(), bar);
  EXPECT_EQ(bar->indexOfChild(news), bar->childCount() - 1);
}

// The keys move one cell along the row of nine, from one grid into the next, and one row up or
// down; the board's edges hold.
TEST(FocusStep, MovesOneCellAlongTheRowsAndStopsAtTheEdges) {
  struct Case {
    int from;
    int key;
    int to;
  };
  const Case cases[] = {
      {0, Qt::Key_Right, 1}, {2, Qt::Key_Right, 3},   {3, Qt::Key_Left, 2},  {8, Qt::Key_Right, 8},
      {9, Qt::Key_Left, 9},  {0, Qt::Key_Left, 0},    {4, Qt::Key_Down, 13}, {22, Qt::Key_Down, 22},
      {13, Qt::Key_Up, 4},   {4, Qt::Key_Up, 4},      {13, Qt::Key_Home, 9}, {13, Qt::Key_End, 17},
      {13, Qt::Key_Tab, -1}, {13, Qt::Key_Space, -1}, {13, Qt::Key_A, -1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(qt::FocusStep(c.from, c.key), c.to) << c.from << " " << c.key;
  }
}

// Without an assistive technology the board and the tool buttons take no focus and the board's
// keys do nothing; while one is active they take it, the arrows move the focused cell and Enter
// opens its colour menu.
TEST_F(BoardAccess, TheKeysReachTheBoardOnlyWhileAnAssistiveTechnologyIsActive) {
  qt::PictureWidget* picture = mainWindow->boardPicture;
  ASSERT_FALSE(QAccessible::isActive());
  EXPECT_EQ(picture->focusPolicy(), Qt::NoFocus);
  for (const shell::layout::ToolButton& b : shell::layout::ToolButtons) {
    EXPECT_EQ(mainWindow->ToolButtonOf(b.command)->focusPolicy(), Qt::NoFocus) << b.picture;
  }
  for (const int key : {Qt::Key_Right, Qt::Key_Down, Qt::Key_Return, Qt::Key_Space}) {
    QTest::keyClick(picture, static_cast<Qt::Key>(key));
  }
  QCoreApplication::processEvents();
  EXPECT_TRUE(ui.popups.empty());
  EXPECT_EQ(picture->property(qt::kFocusCell).toInt(), 0);

  QAccessible::setActive(true);
  EXPECT_EQ(picture->focusPolicy(), Qt::TabFocus);
  // Every tool button of the layout, whichever its place.
  for (const shell::layout::ToolButton& b : shell::layout::ToolButtons) {
    EXPECT_EQ(mainWindow->ToolButtonOf(b.command)->focusPolicy(), Qt::TabFocus) << b.picture;
  }
  picture->setFocus(Qt::TabFocusReason);
  QCoreApplication::processEvents();
  for (const int key : {Qt::Key_Right, Qt::Key_Right, Qt::Key_Right, Qt::Key_Down}) {
    QTest::keyClick(picture, static_cast<Qt::Key>(key));
  }
  const int middle = qt::CellChildIndex(Cell{0, 1, 1, 0});
  EXPECT_EQ(picture->property(qt::kFocusCell).toInt(), middle);
  EXPECT_TRUE(board->child(middle)->state().focused);
  EXPECT_FALSE(board->child(0)->state().focused);
  EXPECT_EQ(board->focusChild(), board->child(middle));
  ui.popupChoices.push_back(1);
  QTest::keyClick(picture, Qt::Key_Return);
  QCoreApplication::processEvents();
  ASSERT_EQ(ui.popups.size(), 1u);
  EXPECT_EQ(state.Board[game::CellIndex(0, 1, 1, 1)], game::Nought);

  QAccessible::setActive(false);
  EXPECT_EQ(picture->focusPolicy(), Qt::NoFocus);
  EXPECT_FALSE(picture->hasFocus());
  QTest::keyClick(picture, Qt::Key_Return);
  QCoreApplication::processEvents();
  EXPECT_EQ(ui.popups.size(), 1u);
}

// While an assistive technology is active the commands' keys on the focused cell answer
// through the news, on the Latin and the Russian layout alike; without one they do nothing.
TEST_F(BoardAccess, TheCellCommandsAnswerThroughTheNews) {
  qt::PictureWidget* picture = mainWindow->boardPicture;
  QAccessibleInterface* bar = QAccessible::queryAccessibleInterface(mainWindow->statusLine);
  QAccessibleInterface* news = bar->child(bar->childCount() - 1);
  const auto heard = [&] { return news->text(QAccessible::Name).toStdString(); };
  // A key of the Russian layout, as Qt gives it: the letter's code point in upper case.
  const auto russianKey = [&](char16_t upper) {
    QKeyEvent press(QEvent::KeyPress, upper, Qt::NoModifier, QString(QChar(upper)).toLower());
    QCoreApplication::sendEvent(picture, &press);
  };
  QTest::keyClick(picture, Qt::Key_S);
  QCoreApplication::processEvents();
  EXPECT_EQ(heard(), "");

  QAccessible::setActive(true);
  picture->setFocus(Qt::TabFocusReason);
  QCoreApplication::processEvents();
  QTest::keyClick(picture, Qt::Key_L);
  QCoreApplication::processEvents();
  EXPECT_EQ(heard(), shell::LinesSummaryText(state, Cell{0, 0, 0, 0}));
  QTest::keyClick(picture, Qt::Key_2);
  QCoreApplication::processEvents();
  EXPECT_EQ(state.Board[game::CellIndex(0, 0, 0, 1)], game::Nought);
  EXPECT_TRUE(ui.popups.empty());
  EXPECT_EQ(state.MoveCount, 2);
  // M, on the Russian layout Ь: the computer's answer, and the focus on its cell.
  russianKey(u'Ь');
  QCoreApplication::processEvents();
  const Cell answer = state.MarkCell;
  EXPECT_EQ(heard(), shell::LastMoveText(game::Cross, answer));
  EXPECT_EQ(picture->property(qt::kFocusCell).toInt(), qt::CellChildIndex(answer));
  EXPECT_EQ(board->focusChild(), CellAt(answer));
  // S, on the Russian layout Ы.
  russianKey(u'Ы');
  QCoreApplication::processEvents();
  EXPECT_EQ(heard(), "Ход ноликов, ходов 2, крестики 0, нолики 0.");
  QAccessible::setActive(false);
}

TEST(Popup, ANameAndTheFirstFreeItem) {
  const auto menu = qt::BuildPopup({{"Красный", false}, {"Зелёный", true}, {"Синий", true}},
                                   QStringLiteral("Цвет нолика, левая 1 1"));
  EXPECT_EQ(
      QAccessible::queryAccessibleInterface(menu.get())->text(QAccessible::Name).toStdString(),
      "Цвет нолика, левая 1 1");
  EXPECT_EQ(qt::FirstEnabled(*menu), menu->actions().at(1));
  const auto full = qt::BuildPopup({{"Красный", false}, {"Зелёный", false}, {"Синий", false}});
  EXPECT_EQ(qt::FirstEnabled(*full), nullptr);
  EXPECT_TRUE(QAccessible::queryAccessibleInterface(full.get())->text(QAccessible::Name).isEmpty());
}

}  // namespace
