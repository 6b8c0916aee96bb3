#include "platform/gtk/application.h"

namespace tw::gtk {

namespace {

constexpr const char* kId = "io.github.tiltwick.Tiltwick";

}  // namespace

Application::Application() : app_(gtk_application_new(kId, G_APPLICATION_DEFAULT_FLAGS)) {}

Application::~Application() { g_object_unref(app_); }

int Application::run(AppEvents& events, bool testing, const char* program) {
  if (testing) {
    g_application_set_flags(G_APPLICATION(app_), G_APPLICATION_NON_UNIQUE);
    g_application_hold(G_APPLICATION(app_));
  }
  g_signal_connect_swapped(app_, "startup", G_CALLBACK(+[](AppEvents* e) { e->launched(); }),
                           &events);
  g_signal_connect(app_, "activate", G_CALLBACK(+[](GtkApplication* app) {
    if (auto* window = gtk_application_get_active_window(app)) gtk_window_present(window);
  }), nullptr);
  char* argv[] = {const_cast<char*>(program), nullptr};
  return g_application_run(G_APPLICATION(app_), 1, argv);
}

}  // namespace tw::gtk
