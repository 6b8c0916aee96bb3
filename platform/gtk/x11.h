#pragma once
// What only an X11 session has: a window manager that names the active window on the root
// window. Each call checks the GDK backend at run time and stands down on any other display.

#include <gtk/gtk.h>

namespace tw::gtk::x11 {

// Whether the window is on an X11 display.
bool on(GdkWindow* window);

// Whether the program runs on an X11 display, the only kind that gives window positions.
bool session();

// Whether the window manager, where it names an active window, names this one; true where it
// names none and off X11.
bool managerNames(GdkWindow* window);

// Whether the window manager tells the work area, the part of the screen its panels leave;
// false off X11.
bool workAreaKnown();

// Calls changed(data) each time the window manager names another active window; nothing off X11.
void watchActive(void (*changed)(void*), void* data);

}  // namespace tw::gtk::x11
