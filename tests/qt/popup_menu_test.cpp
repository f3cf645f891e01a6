/*
 * Builds pop-up menus with BuildPopup, refills one with FillPopup, and checks which item gets
 * picked, without a main window or a program. A choice is read from what exec() returns or from
 * the menu's "chosenItem" property, which holds the item's index. Since exec() blocks until the
 * menu closes, the clicks come from a timer started beforehand, and a later timer closes the menu
 * so that a failed click cannot hang the run. The last test covers the line breaks of message
 * texts.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>
#include <QTest>
#include <QTimer>

#include "qt/application.h"
#include "qt/qt_ui.h"

namespace {

TEST(PopupMenu, OnlyTheLeftButtonPicksAnItem) {
  const std::unique_ptr<QMenu> menu = qt::BuildPopup({{"Красный", true}, {"Зелёный", true}});
  QAction* first = menu->actions().at(0);
  bool chosenByOtherButtons = false;
  bool openAfterOtherButtons = false;
  // Ties the timers to this scope: when it is destroyed, the 3000 ms timer is cancelled and cannot
  // fire later on a menu that is gone.
  QObject context;
  QTimer::singleShot(100, &context, [&] {
    const QPoint item = menu->actionGeometry(first).center();
    QTest::mouseMove(menu.get(), item);
    QTest::mouseClick(menu.get(), Qt::RightButton, Qt::NoModifier, item);
    QTest::mouseClick(menu.get(), Qt::MiddleButton, Qt::NoModifier, item);
    openAfterOtherButtons = menu->isVisible();
    QTest::mouseClick(menu.get(), Qt::LeftButton, Qt::NoModifier, item);
  });
  QTimer::singleShot(3000, &context, [&] { menu->close(); });  // should a click fail
  // A trigger during the right or middle click finds openAfterOtherButtons still false and sets
  // the flag to true; one from the left click finds it true and leaves the flag false.
  QObject::connect(first, &QAction::triggered, &context,
                   [&] { chosenByOtherButtons = !openAfterOtherButtons; });
  EXPECT_EQ(menu->exec(QPoint(50, 50)), first);
  EXPECT_TRUE(openAfterOtherButtons);
  EXPECT_FALSE(chosenByOtherButtons);
}

TEST(PopupMenu, ItemsKeepTheirOrderCaptionsAndEnabledState) {
  const std::unique_ptr<QMenu> menu =
      qt::BuildPopup({{"Красный", false}, {"Зелёный", true}, {"Синий", false}});
  const QList<QAction*> items = menu->actions();
  ASSERT_EQ(items.size(), 3);
  EXPECT_EQ(items[0]->text().toStdString(), "Красный");
  EXPECT_FALSE(items[0]->isEnabled());
  EXPECT_TRUE(items[1]->isEnabled());
  EXPECT_EQ(items[2]->text().toStdString(), "Синий");
}

// One menu serves every pop-up: filled again, it has only the new items and no choice of the
// last time, and the left button alone still picks an item.
TEST(PopupMenu, AMenuFilledAgainHoldsOnlyTheNewItemsAndNoEarlierChoice) {
  const std::unique_ptr<QMenu> menu =
      qt::BuildPopup({{"Красный", true}, {"Зелёный", true}, {"Синий", true}}, "ячейка 1");
  menu->actions().at(2)->trigger();
  ASSERT_TRUE(menu->property("chosenItem").isValid());
  // The earlier choice, index 2, does not exist among the two new items, so a leftover would point
  // past the end of the list.
  qt::FillPopup(*menu, {{"Красный", false}, {"Зелёный", true}}, QString());
  const QList<QAction*> items = menu->actions();
  ASSERT_EQ(items.size(), 2);
  EXPECT_FALSE(items[0]->isEnabled());
  EXPECT_EQ(items[1]->text().toStdString(), "Зелёный");
  EXPECT_FALSE(menu->property("chosenItem").isValid());
  EXPECT_TRUE(menu->accessibleName().isEmpty());
  items[1]->trigger();
  EXPECT_EQ(menu->property("chosenItem").toInt(), 1);
  bool chosen = false;
  QObject context;
  QTimer::singleShot(100, &context, [&] {
    const QPoint item = menu->actionGeometry(items[1]).center();
    QTest::mouseMove(menu.get(), item);
    QTest::mouseClick(menu.get(), Qt::RightButton, Qt::NoModifier, item);
    // A menu that is closed at this point was closed by the right button, before the left click
    // was made.
    chosen = !menu->isVisible();
    QTest::mouseClick(menu.get(), Qt::LeftButton, Qt::NoModifier, item);
  });
  QTimer::singleShot(3000, &context, [&] { menu->close(); });  // should a click fail
  EXPECT_EQ(menu->exec(QPoint(50, 50)), items[1]);
  EXPECT_FALSE(chosen) << "the right button closed the menu";
}

TEST(MessageText, CarriageReturnsBecomeLineBreaks) {
  // A "\r\n" pair gives one break and a lone '\r' one each, so five characters become four breaks.
  EXPECT_EQ(qt::MessageText("a\rb\r\nc\r\r").toStdString(), "a\nb\nc\n\n");
}

}  // namespace
