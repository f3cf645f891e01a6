#include "qt/start.h"

#include <QApplication>
#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <string>
#include <vector>

#include "os/system.h"
#include "qt/application.h"
#include "qt/main_window.h"
#include "qt/pictures.h"
#include "qt/qt_ui.h"
#include "qt/side_windows.h"
#include "shell/language.h"
#include "shell/program.h"
#include "shell/settings.h"
#include "shell/start.h"

namespace qt {

int Start() {
  // The game's texts in the first of the user's languages that it speaks, and Qt's own words,
  // such as the buttons of the message boxes, in the same language (Debian's Qt translations);
  // under the locale C, Russian texts and Qt's words as Qt has them.
  const std::vector<std::string> wanted = os::UserLanguages();
  const std::string language = shell::ChooseLanguage(wanted);
  QTranslator qtWords;
  if (!wanted.empty() &&
      qtWords.load(QLocale(QString::fromStdString(language)), QStringLiteral("qtbase"),
                   QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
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
