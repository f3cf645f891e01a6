#include "platform/popup_menu.h"

#include <gtest/gtest.h>

#include <QMenu>
#include <QTest>
#include <QTimer>

namespace {

TEST(PopupMenu, OnlyTheLeftButtonPicksAnItem) {
  platform::PopupMenu menu;
  int picked = 0;
  menu.AddItem("Красный", [&] { ++picked; });
  menu.AddItem("Зелёный", [&] { picked += 10; });
  QMenu* native = menu.Native();
  int pickedByOtherButtons = -1;
  bool openAfterOtherButtons = false;
  QObject context;
  QTimer::singleShot(100, &context, [&] {
    const QPoint item = native->actionGeometry(menu.Item(0)).center();
    QTest::mouseMove(native, item);
    QTest::mouseClick(native, Qt::RightButton, Qt::NoModifier, item);
    QTest::mouseClick(native, Qt::MiddleButton, Qt::NoModifier, item);
    pickedByOtherButtons = picked;
    openAfterOtherButtons = native->isVisible();
    QTest::mouseClick(native, Qt::LeftButton, Qt::NoModifier, item);
  });
  QTimer::singleShot(3000, &context, [&] { native->close(); });  // should a click fail
  native->exec(QPoint(50, 50));
  EXPECT_EQ(pickedByOtherButtons, 0);
  EXPECT_TRUE(openAfterOtherButtons);
  EXPECT_EQ(picked, 1);
}

}  // namespace
