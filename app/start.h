// The start sequence of the program.
#pragma once

namespace app {
// Loads the settings, sets the application's title, creates the four windows and runs the
// event loop until the main window has closed. Needs the Qt application object and the
// platform services.
int Start();
}  // namespace app
