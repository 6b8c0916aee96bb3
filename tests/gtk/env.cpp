#include "gtk/env.h"

#include <gtest/gtest.h>

namespace tw::gtktest {

GtkApplication* application() {
  static GtkApplication* app = [] {
    auto* made = gtk_application_new("io.github.tiltwick.Tests", G_APPLICATION_NON_UNIQUE);
    g_application_register(G_APPLICATION(made), nullptr, nullptr);
    return made;
  }();
  return app;
}

}  // namespace tw::gtktest
