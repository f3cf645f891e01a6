#include "app/start.h"
#include "platform/qt_services.h"
#include "platform/session.h"

int main(int argc, char** argv) {
  // Without a graphical session this ends the program with one line on standard error,
  // before the settings file is looked at.
  const auto application = platform::OpenApplication(argc, argv);
  platform::QtServices services;
  platform::SetServices(&services);
  const int rc = app::Start();
  platform::SetServices(nullptr);
  return rc;
}
