#include "gtk/other.h"

#include <X11/Xlib.h>

namespace tw::gtktest {

namespace {

Display* other() {
  static Display* display = XOpenDisplay(nullptr);
  return display;
}

}  // namespace

bool keyboardFree() {
  auto* d = other();
  int status = XGrabKeyboard(d, DefaultRootWindow(d), False, GrabModeAsync, GrabModeAsync, CurrentTime);
  XUngrabKeyboard(d, CurrentTime);
  XSync(d, False);
  return status == GrabSuccess;
}

void movePointer(int x, int y) {
  auto* d = other();
  XWarpPointer(d, None, DefaultRootWindow(d), 0, 0, 0, 0, x, y);
  XSync(d, False);
}

}  // namespace tw::gtktest
