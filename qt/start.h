// The start sequence of the program on Qt.
#pragma once

namespace qt {
// Loads the settings, sets the application's title, creates the four windows and runs the
// event loop until the main window has closed. Needs the Qt application object.
int Start();
}  // namespace qt
