#include "platform/gtk/application.h"

#include <vector>

namespace tw::gtk {

namespace {

void present(GtkApplication* app) {
  if (auto* window = gtk_application_get_active_window(app)) gtk_window_present(window);
}

void open(GtkApplication* app, GFile** files, gint count, gchar*, AppEvents* events) {
  std::vector<std::filesystem::path> locations;
  for (gint i = 0; i < count; ++i) {
    // A location that is no local file still goes on, so that its failed import is logged.
    gchar* path = g_file_get_path(files[i]);
    gchar* text = path ? path : g_file_get_uri(files[i]);
    locations.emplace_back(text);
    g_free(text);
  }
  events->opened(locations);
  present(app);
}

}  // namespace

Application::Application() : app_(gtk_application_new(TILTWICK_APP_ID, G_APPLICATION_HANDLES_OPEN)) {}

Application::~Application() { g_object_unref(app_); }

int Application::run(AppEvents& events, bool testing, std::vector<std::string> args) {
  if (testing) {
    // A test run is an instance of its own, never handed to a running game.
    g_application_set_flags(G_APPLICATION(app_),
                            GApplicationFlags(G_APPLICATION_HANDLES_OPEN | G_APPLICATION_NON_UNIQUE));
    g_application_hold(G_APPLICATION(app_));
  }
  g_signal_connect_swapped(app_, "startup", G_CALLBACK(+[](AppEvents* e) { e->launched(); }),
                           &events);
  g_signal_connect(app_, "activate", G_CALLBACK(present), nullptr);
  g_signal_connect(app_, "open", G_CALLBACK(open), &events);
  std::vector<char*> argv;
  for (auto& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  return g_application_run(G_APPLICATION(app_), static_cast<int>(args.size()), argv.data());
}

}  // namespace tw::gtk
