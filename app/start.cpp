#include "app/start.h"

#include <QApplication>
#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include "app/main_window.h"
#include "app/pictures.h"
#include "forms/about_window.h"
#include "forms/help_window.h"
#include "forms/settings_dialog.h"
#include "game/game_state.h"
#include "platform/application.h"

namespace app {

int Start() {
  // Qt's own words, such as the buttons of the message boxes, in the user's language; the
  // game's texts are its own and stay as they are in every language.
  QTranslator qtWords;
  if (qtWords.load(QLocale::system(), QStringLiteral("qtbase"), QStringLiteral("_"),
                   QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    QCoreApplication::installTranslator(&qtWords);
  }
  // The one record of the game for the life of the program, and the four windows.
  game::GameState game;
  if (forms::LoadSettings(game) == forms::LoadOutcome::ErrorEnd) {
    platform::App().Terminate();
  }
  platform::App().SetTitle("Четырёхмерные крестики-нолики");
  // The help and About windows and the settings dialog show the program's icon too.
  QApplication::setWindowIcon(WindowIconPicture());
  forms::HelpWindow help;
  forms::AboutWindow about;
  forms::SettingsDialog settings;
  MainWindow mainWindow(game, help, about, settings);
  const int rc = platform::App().Run(mainWindow);
  QCoreApplication::removeTranslator(&qtWords);
  return rc;
}

}  // namespace app
