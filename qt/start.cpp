#include "qt/start.h"

#include <QApplication>
#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include "qt/application.h"
#include "qt/main_window.h"
#include "qt/pictures.h"
#include "qt/qt_ui.h"
#include "qt/side_windows.h"
#include "shell/program.h"
#include "shell/settings.h"
#include "shell/start.h"

namespace qt {

int Start() {
  // Qt's own words, such as the buttons of the message boxes, in the user's language; the
  // game's texts are its own and stay as they are in every language.
  QTranslator qtWords;
  if (qtWords.load(QLocale::system(), QStringLiteral("qtbase"), QStringLiteral("_"),
                   QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    QCoreApplication::installTranslator(&qtWords);
  }
  QtUi ui;
  shell::Start start(ui);
  if (start.End()) {
    App().Terminate();
  }
  App().SetDesktopNames();
  // The help and About windows and the settings dialog show the program's icon too.
  QApplication::setWindowIcon(WindowIconPicture());
  // Built when first shown.
  SideWindows others;
  shell::Program& program = start.Program();
  MainWindow mainWindow(program, &others);
  others.OnAccept = [&program](const shell::SettingEntries& entries) {
    program.AcceptSettings(entries);
  };
  ui.SetWindows(&mainWindow, &others);
  const int rc = App().Run(mainWindow);
  QCoreApplication::removeTranslator(&qtWords);
  return rc;
}

}  // namespace qt
