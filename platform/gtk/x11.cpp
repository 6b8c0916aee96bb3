/*
 * Tells whether the window manager considers a window active, from a cached reading of the root
 * window's _NET_ACTIVE_WINDOW property. A query reads the property only when the cache is stale; a
 * filter on the root window marks it stale and notifies the listeners. Both querying and
 * registering a listener install that filter, once. Without GDK's X11 backend, stubs answer as for
 * a window on another display.
 */
#include "platform/gtk/x11.h"

#ifdef GDK_WINDOWING_X11
#include <gdk/gdkx.h>
#endif

#include <utility>
#include <vector>

#include "platform/glib/own.h"

namespace tw::gtk::x11 {

#ifdef GDK_WINDOWING_X11

namespace {

// The window manager's answer is kept until a property of the root window changes: the
// controller pump asks every millisecond, and each question would be two round trips to the
// X server.
struct Manager {
  bool known = false;
  bool keeps = false;           // the manager names an active window
  unsigned long active = None;  // that window, None when it names none
  bool watching = false;
  std::vector<std::pair<void (*)(void*), void*>> listeners;
};

Manager& manager() {
  static Manager m;
  return m;
}

GdkFilterReturn rootChanged(GdkXEvent* xevent, GdkEvent*, gpointer) {
  auto* event = static_cast<XEvent*>(xevent);
  if (event->type != PropertyNotify) return GDK_FILTER_CONTINUE;
  auto& m = manager();
  // Cleared before the listeners run, so one that calls managerNames reads the new value.
  m.known = false;
  if (event->xproperty.atom == gdk_x11_get_xatom_by_name("_NET_ACTIVE_WINDOW"))
    for (auto [changed, data] : m.listeners) changed(data);
  return GDK_FILTER_CONTINUE;
}

void watch(GdkWindow* root) {
  auto& m = manager();
  if (m.watching) return;
  m.watching = true;
  // Adds to the mask already set, because this call replaces it.
  gdk_window_set_events(root, GdkEventMask(gdk_window_get_events(root) | GDK_PROPERTY_CHANGE_MASK));
  gdk_window_add_filter(root, rootChanged, nullptr);
}

void ask(GdkScreen* screen) {
  auto* root = gdk_screen_get_root_window(screen);
  // The filter goes in before the read, so a later change still clears known.
  watch(root);
  auto& m = manager();
  auto property = gdk_atom_intern_static_string("_NET_ACTIVE_WINDOW");
  m.known = true;
  m.keeps = gdk_x11_screen_supports_net_wm_hint(screen, property);
  m.active = None;
  GdkAtom type;
  gint format = 0, length = 0;
  glib::Own<guchar> data;
  // Format 32 items arrive as C longs, eight bytes each on 64-bit Linux, hence the cast. A failed
  // or empty read clears keeps.
  if (m.keeps && gdk_property_get(root, property, gdk_atom_intern_static_string("WINDOW"), 0, 1, FALSE,
                                  &type, &format, &length, glib::out(data)) &&
      format == 32 && length > 0)
    m.active = *reinterpret_cast<unsigned long*>(data.get());
  else
    m.keeps = false;
}

}  // namespace

bool on(GdkWindow* window) { return window && GDK_IS_X11_WINDOW(window); }

bool session() {
  auto* display = gdk_display_get_default();
  return display && GDK_IS_X11_DISPLAY(display);
}

bool managerNames(GdkWindow* window) {
  if (!on(window)) return true;
  auto& m = manager();
  if (!m.known) ask(gdk_window_get_screen(window));
  // With keeps false every X11 window passes; with keeps true and active None, none does.
  return !m.keeps || m.active == gdk_x11_window_get_xid(window);
}

bool workAreaKnown() {
  return session() && gdk_x11_screen_supports_net_wm_hint(gdk_screen_get_default(),
                                                          gdk_atom_intern_static_string("_NET_WORKAREA"));
}

void watchActive(void (*changed)(void*), void* data) {
  auto* root = gdk_get_default_root_window();
  if (!on(root)) return;
  manager().listeners.emplace_back(changed, data);
  watch(root);
}

#else

bool on(GdkWindow*) { return false; }
bool session() { return false; }
bool managerNames(GdkWindow*) { return true; }
bool workAreaKnown() { return false; }
void watchActive(void (*)(void*), void*) {}

#endif

}  // namespace tw::gtk::x11
