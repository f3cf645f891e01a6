// The application object: its title, the request to end and the event loop.
#pragma once

#include <QWidget>
#include <string>

namespace qt {

class Application {
 public:
  // The application's title, the text by which the desktop lists the running program.
  void SetTitle(const std::string& title);
  std::string Title() const { return title_; }
  // Ends the event loop at its next turn; asked before the loop runs, the loop ends as soon
  // as it starts.
  void Terminate();
  bool Terminated() const { return terminated_; }
  // Shows the main window and runs the event loop until it has closed.
  int Run(QWidget& mainWindow);

 private:
  std::string title_;
  bool terminated_ = false;
  bool running_ = false;
};

Application& App();

// Converts the program's message texts, whose line break is a CR, to Qt's line breaks.
QString MessageText(const std::string& text);

}  // namespace qt
