/*
 * Takes a snapshot of the whole keyboard from the X server on each call and tests in it the keys
 * that stand for one virtual-key code, left and right alike.
 */
#include "platform/x11_keys.h"

#include <QGuiApplication>

#include "platform/services.h"

// Xlib's macros clash with Qt's names, so it comes last.
#include <X11/Xlib.h>
#include <X11/keysym.h>

namespace platform {

int X11KeyDown(int vk) {
  auto* x11 =
      qGuiApp == nullptr ? nullptr : qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  Display* display = x11 == nullptr ? nullptr : x11->display();
  if (display == nullptr) {
    return -1;
  }
  char keys[32] = {};
  XQueryKeymap(display, keys);
  auto down = [&](KeySym sym) {
    const KeyCode code = XKeysymToKeycode(display, sym);
    // Each key code has one bit: code 50 is bit 2 of byte 6. Code 0 means that no key carries the
    // symbol.
    return code != 0 && (keys[code / 8] & (1 << (code % 8))) != 0;
  };
  switch (vk) {
    case VK_SHIFT:
      return down(XK_Shift_L) || down(XK_Shift_R) ? 1 : 0;
    case VK_CONTROL:
      return down(XK_Control_L) || down(XK_Control_R) ? 1 : 0;
    case VK_ESCAPE:
      return down(XK_Escape) ? 1 : 0;
    default:
      return 0;
  }
}

}  // namespace platform
