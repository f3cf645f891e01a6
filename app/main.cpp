#include <QApplication>

#include "app/start.h"
#include "platform/qt_services.h"

int main(int argc, char** argv) {
  // On an X display use the X server directly: the closed-line display reads the keyboard's
  // current state from it.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && !qEnvironmentVariableIsEmpty("DISPLAY")) {
    qputenv("QT_QPA_PLATFORM", "xcb");
  }
  QApplication application(argc, argv);
  platform::QtServices services;
  platform::SetServices(&services);
  const int rc = app::Start();
  platform::SetServices(nullptr);
  return rc;
}
