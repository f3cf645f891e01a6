/*
 * Creates and ends the QApplication, replacing Qt's fatal start-up message with one line built
 * from the environment. While the constructor runs, a temporary handler copies other messages into
 * a vector local to OpenApplication; after success they are replayed in order through the previous
 * handler.
 */
#include "qt/session.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace qt {

namespace {

// A message of Qt's kept back while the application object is created.
struct HeldMessage {
  QtMsgType type;
  std::string file;
  int line;
  std::string function;
  std::string category;
  QString text;
};

// Points into OpenApplication's frame and is set only while WhileOpening is installed, which uses
// it unchecked.
std::vector<HeldMessage>* held = nullptr;

const char* OrNull(const std::string& text) {
  return text.empty() ? nullptr : text.c_str();
}

std::string OrEmpty(const char* text) {
  return text == nullptr ? std::string() : std::string(text);
}

// Qt ends with a fatal message when none of its platform plugins can start; that is the
// program's end too, with its own line instead of Qt's advice and abort.
void WhileOpening(QtMsgType type, const QMessageLogContext& context, const QString& text) {
  if (type == QtFatalMsg) {
    const std::string line = NoSessionLine() + "\n";
    std::fputs(line.c_str(), stderr);
    // _Exit runs no destructors or exit handlers, so the line is flushed by hand.
    std::fflush(stderr);
    std::_Exit(1);
  }
  // The context's strings are copied, as its pointers need not outlive this call.
  held->push_back({type, OrEmpty(context.file), context.line, OrEmpty(context.function),
                   OrEmpty(context.category), text});
}

std::string Variable(const char* name) {
  const char* value = std::getenv(name);
  return value == nullptr ? std::string() : std::string(value);
}

}  // namespace

// A variable set to an empty string counts as unset. With DISPLAY=:0 and WAYLAND_DISPLAY=wayland-0
// the middle reads "no display answers at DISPLAY=:0, WAYLAND_DISPLAY=wayland-0".
std::string NoSessionLine() {
  const std::string display = Variable("DISPLAY");
  const std::string wayland = Variable("WAYLAND_DISPLAY");
  const std::string platform = Variable("QT_QPA_PLATFORM");
  std::string what;
  if (display.empty() && wayland.empty()) {
    what = "neither DISPLAY nor WAYLAND_DISPLAY is set";
  } else {
    what = "no display answers at";
    if (!display.empty()) {
      what += " DISPLAY=" + display;
    }
    if (!wayland.empty()) {
      what += std::string(display.empty() ? "" : ",") + " WAYLAND_DISPLAY=" + wayland;
    }
  }
  if (!platform.empty()) {
    what += " (QT_QPA_PLATFORM=" + platform + ")";
  }
  return "kvaril: cannot open a window, " + what + "; the game needs a graphical session";
}

std::unique_ptr<QApplication> OpenApplication(int& argc, char** argv) {
  std::vector<HeldMessage> messages;
  held = &messages;
  const QtMessageHandler previous = qInstallMessageHandler(WhileOpening);
  auto application = std::make_unique<QApplication>(argc, argv);
  // Restored before held is cleared, so no message can reach WhileOpening with a null held.
  qInstallMessageHandler(previous);
  held = nullptr;
  for (const HeldMessage& m : messages) {
    const QMessageLogContext context(OrNull(m.file), m.line, OrNull(m.function),
                                     OrNull(m.category));
    previous(m.type, context, m.text);
  }
  return application;
}

int EndApplication(std::unique_ptr<QApplication> application, int rc) {
  // The platform name is read while the application still exists; the prefix also matches variants
  // such as wayland-egl.
  if (QGuiApplication::platformName().startsWith(QLatin1String("wayland"))) {
    // A null argument flushes every open output stream, which _Exit need not do.
    std::fflush(nullptr);
    std::_Exit(rc);
  }
  application.reset();
  return rc;
}

}  // namespace qt
