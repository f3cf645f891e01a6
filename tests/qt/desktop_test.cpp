// What the desktop sees of the program beyond its pixels: the accessible names and
// descriptions a screen reader says, and pictures that stay sharp on a scaled screen.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QImage>
#include <QToolButton>

#include "qt/application.h"
#include "qt/pictures.h"
#include "tests/qt/qt_support.h"

namespace {

using testing_support::WindowTest;

class Desktop : public WindowTest {};

TEST_F(Desktop, ScreenReaderNamesThePictureToolButtonsAndStatusBar) {
  struct Case {
    QWidget* widget;
    const char* name;
  };
  const Case cases[] = {
      {mainWindow->boardPicture, "Игровое поле"},
      {mainWindow->ToolButtonOf(shell::Command::NewGame), "Начать новую игру"},
      {mainWindow->ToolButtonOf(shell::Command::ShowLines), "Показать диагонали"},
      {mainWindow->ToolButtonOf(shell::Command::Close), "Закрыть программу"},
      {mainWindow->ToolButtonOf(shell::Command::Help), "Справка в программе"},
      {mainWindow->statusLine, "Строка состояния"},
  };
  for (const Case& c : cases) {
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(c.widget);
    ASSERT_NE(a, nullptr) << c.name;
    EXPECT_EQ(a->text(QAccessible::Name).toStdString(), c.name);
    EXPECT_FALSE(a->text(QAccessible::Description).isEmpty()) << c.name;
  }
  // The buttons' hints stay as they are; the names do not replace them.
  EXPECT_EQ(mainWindow->ToolButtonOf(shell::Command::ShowLines)->toolTip().toStdString(),
            "Показать диагонали      F8");
}

// A picture drawn for a screen scaled by 2 has twice the pixels, not a 16 x 16 pixmap blown up:
// a scaled-up pixmap's pixels come in 2 x 2 blocks of one colour.
bool InTwoByTwoBlocks(const QImage& image) {
  for (int y = 0; y < image.height(); y += 2) {
    for (int x = 0; x < image.width(); x += 2) {
      const QRgb p = image.pixel(x, y);
      if (image.pixel(x + 1, y) != p || image.pixel(x, y + 1) != p ||
          image.pixel(x + 1, y + 1) != p) {
        return false;
      }
    }
  }
  return true;
}

TEST(Pictures, ToolButtonsAndWindowIconAreDrawnForTheScreensScale) {
  const QIcon icons[] = {qt::NewGamePicture(), qt::ShowLinesPicture(), qt::ClosePicture(),
                         qt::HelpPicture(), qt::WindowIconPicture()};
  for (const QIcon& icon : icons) {
    for (const qreal scale : {1.0, 1.5, 2.0}) {
      const QPixmap pix = icon.pixmap(QSize(16, 16), scale);
      const int side = qRound(16 * scale);
      ASSERT_EQ(pix.size(), QSize(side, side)) << "scale " << scale;
      EXPECT_EQ(pix.devicePixelRatio(), scale);
      const QImage image = pix.toImage();
      int drawn = 0;
      for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
          drawn += qAlpha(image.pixel(x, y)) > 0 ? 1 : 0;
        }
      }
      EXPECT_GT(drawn, side) << "scale " << scale;
      if (scale == 2.0) {
        EXPECT_FALSE(InTwoByTwoBlocks(image));
      }
    }
  }
}

TEST_F(Desktop, DesktopKnowsTheProgramAsKvarilWhileTheTitleStaysRussian) {
  qt::App().SetDesktopNames();
  EXPECT_EQ(mainWindow->windowIconText().toStdString(), "Четырёхмерные крестики-нолики");
  EXPECT_EQ(QCoreApplication::applicationName().toStdString(), "kvaril");
  EXPECT_EQ(QGuiApplication::desktopFileName().toStdString(), "io.github.kvaril.Kvaril");
  EXPECT_EQ(mainWindow->windowTitle().toStdString(),
            "Крестики-нолики в четырёхмерном пространстве. Тарвелин");
}

}  // namespace
