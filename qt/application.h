// The application object: its names on the desktop, the request to end and the event loop.
#pragma once

#include <QWidget>
#include <string>

namespace qt {

class Application {
 public:
  // The names by which the desktop knows the running program: the program's name and its menu
  // entry, whose name is the application's title.
  void SetDesktopNames();
  // Ends the event loop at its next turn; asked before the loop runs, the loop ends as soon
  // as it starts.
  void Terminate();
  // Shows the main window and runs the event loop until it has closed.
  int Run(QWidget& mainWindow);

 private:
  bool terminated_ = false;
  bool running_ = false;
};

Application& App();

// Converts the program's message texts, whose line break is a CR, to Qt's line breaks.
QString MessageText(const std::string& text);

}  // namespace qt
