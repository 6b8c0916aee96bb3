#include "gtk/env.h"

#include <gdk/gdkx.h>

#include <string>
#include <utility>
#include <vector>

namespace tw::gtktest {

namespace {

std::string& outerBus() {
  static std::string address;
  return address;
}

GtkApplication*& made() {
  static GtkApplication* app = nullptr;
  return app;
}

}  // namespace

void bus() {
  static bool up = [] {
    // A session bus of the tests' own, which goes when they end; it hides the display, which
    // the tests need back, X11's or the Wayland compositor's.
    std::vector<std::pair<const char*, std::string>> display;
    for (auto* name : {"DISPLAY", "WAYLAND_DISPLAY", "XDG_RUNTIME_DIR"})
      if (auto* value = g_getenv(name)) display.emplace_back(name, value);
    if (auto* address = g_getenv("DBUS_SESSION_BUS_ADDRESS")) outerBus() = address;
    auto* bus = g_test_dbus_new(G_TEST_DBUS_NONE);
    g_test_dbus_up(bus);
    for (const auto& [name, value] : display) g_setenv(name, value.c_str(), TRUE);
    g_setenv("NO_AT_BRIDGE", "1", TRUE);
    return true;
  }();
  (void)up;
}

bool started() { return made() != nullptr; }

GtkApplication* application() {
  if (!made()) {
    bus();
    made() = gtk_application_new("io.github.tiltwick.Tests", G_APPLICATION_NON_UNIQUE);
    g_application_register(G_APPLICATION(made()), nullptr, nullptr);
  }
  return made();
}

bool onWayland() {
  application();  // opens the display
  return !GDK_IS_X11_DISPLAY(gdk_display_get_default());
}

bool windowManager() {
  if (onWayland()) return true;
  return gdk_x11_screen_supports_net_wm_hint(gdk_screen_get_default(),
                                             gdk_atom_intern_static_string("_NET_WM_STATE_MAXIMIZED_VERT"));
}

std::string compositorBus() {
  bus();
  return outerBus();
}

}  // namespace tw::gtktest
