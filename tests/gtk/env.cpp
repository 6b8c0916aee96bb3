#include "gtk/env.h"

#include <string>

namespace tw::gtktest {

GtkApplication* application() {
  static GtkApplication* app = [] {
    // A session bus of the tests' own, which goes when they end; it hides the display, which
    // the tests need back.
    std::string display = g_getenv("DISPLAY") ? g_getenv("DISPLAY") : "";
    auto* bus = g_test_dbus_new(G_TEST_DBUS_NONE);
    g_test_dbus_up(bus);
    g_setenv("DISPLAY", display.c_str(), TRUE);
    g_setenv("NO_AT_BRIDGE", "1", TRUE);
    auto* made = gtk_application_new("io.github.tiltwick.Tests", G_APPLICATION_NON_UNIQUE);
    g_application_register(G_APPLICATION(made), nullptr, nullptr);
    return made;
  }();
  return app;
}

}  // namespace tw::gtktest
