// The application object on the window system that Qt picks, or a clean end without one.
#pragma once

#include <QApplication>
#include <memory>
#include <string>

namespace qt {

// Creates the application object. When no window system can be started (no display named
// in the environment, or one that does not answer), prints NoSessionLine() on standard
// error and ends the process with status 1, before the program has done anything else.
// Qt's own messages while it starts are shown only when it starts.
std::unique_ptr<QApplication> OpenApplication(int& argc, char** argv);

// The one line that says what is missing, from the environment.
std::string NoSessionLine();

}  // namespace qt
