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

// Ends the application object after the program has ended, and returns rc. On Wayland the
// process ends at once instead, without the object's teardown: Qt's Wayland client can hang
// there for good, waiting for its event thread (seen with Qt 6.4 under load: the window gone,
// the process left behind). Nothing is left to save by then.
int EndApplication(std::unique_ptr<QApplication> application, int rc);

// The one line that says what is missing, from the environment.
std::string NoSessionLine();

}  // namespace qt
