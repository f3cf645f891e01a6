#include "app/start.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include "app/unit1.h"
#include "forms/unit4.h"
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
  if (forms::LoadSettings(State) == forms::LoadOutcome::ErrorEnd) {
    platform::App().Terminate();
  }
  platform::App().SetTitle("Четырёхмерные крестики-нолики");
  TForm1 form1;
  Form1 = &form1;
  forms::TForm2 form2;
  Form2 = &form2;
  forms::TForm3 form3;
  Form3 = &form3;
  forms::TForm4 form4;
  Form4 = &form4;
  const int rc = platform::App().Run(form1);
  Form4 = nullptr;
  Form3 = nullptr;
  Form2 = nullptr;
  Form1 = nullptr;
  QCoreApplication::removeTranslator(&qtWords);
  return rc;
}

}  // namespace app
