#include <utility>

#include "qt/session.h"
#include "qt/start.h"

int main(int argc, char** argv) {
  // Without a graphical session this ends the program with one line on standard error,
  // before the settings file is looked at.
  auto application = qt::OpenApplication(argc, argv);
  const int rc = qt::Start();
  return qt::EndApplication(std::move(application), rc);
}
