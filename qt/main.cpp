#include "qt/session.h"
#include "qt/start.h"

int main(int argc, char** argv) {
  // Without a graphical session this ends the program with one line on standard error,
  // before the settings file is looked at.
  const auto application = qt::OpenApplication(argc, argv);
  return qt::Start();
}
