#include "qt/application.h"

#include <QApplication>
#include <QString>

namespace qt {

Application& App() {
  static Application app;
  return app;
}

void Application::SetDesktopNames() {
  // The desktop shows the title through the menu entry's name. What Qt gets is the program's
  // name, the second part of its X11 class (the class reads "kvaril"), and the menu entry's
  // name, by which task bars match windows and entry; a display name is left unset, as Qt would
  // append it to every window caption.
  QCoreApplication::setApplicationName(QStringLiteral("kvaril"));
  QGuiApplication::setDesktopFileName(QStringLiteral("io.github.kvaril.Kvaril"));
}

void Application::Terminate() {
  terminated_ = true;
  if (running_) {
    QCoreApplication::quit();
  }
}

int Application::Run(QWidget& mainWindow) {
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
  s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  s.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  return s;
}

}  // namespace qt
