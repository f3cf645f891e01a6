// The yardstick of the start figures: a bare Qt main window with a menu bar of two menus and a
// status bar, at the game window's size.
#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>
#include <QStatusBar>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QMainWindow window;
  window.menuBar()->addMenu(QStringLiteral("Game"))->addAction(QStringLiteral("New"));
  window.menuBar()->addMenu(QStringLiteral("Help"))->addAction(QStringLiteral("About"));
  window.statusBar()->showMessage(QStringLiteral("Ready"));
  window.setWindowTitle(QStringLiteral("bare"));
  window.resize(993, 600);
  window.show();
  return QApplication::exec();
}
