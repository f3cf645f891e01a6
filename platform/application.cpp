/*
 * Wraps Qt's event loop in one shared object, built at the first App() call, whose two flags let
 * Terminate work before or during Run.
 */
#include "platform/application.h"

#include <QApplication>
#include <QString>

namespace platform {

Application& App() {
  static Application app;
  return app;
}

void Application::SetTitle(const std::string& title) {
  title_ = title;
  QCoreApplication::setApplicationName(QString::fromStdString(title));
}

void Application::Terminate() {
  terminated_ = true;
  if (running_) {
    QCoreApplication::quit();
  }
}

int Application::Run(QWidget& mainWindow) {
  // Before exec there is no loop for quit to end, so Run checks the flag itself.
  if (terminated_) {
    return 0;
  }
  QApplication::setQuitOnLastWindowClosed(false);
  mainWindow.show();
  running_ = true;
  const int rc = QApplication::exec();
  running_ = false;
  return rc;
}

QString MessageText(const std::string& text) {
  QString s = QString::fromStdString(text);
  // Pairs go first; in the other order one CR LF would become two line breaks.
  s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  s.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  return s;
}

}  // namespace platform
