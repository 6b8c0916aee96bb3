#include "platform/gtk/application.h"

#include <vector>

#include "platform/glib/own.h"
#include "platform/gtk/window.h"
#include "platform/gtk/x11.h"

namespace tw::gtk {

namespace {

// The self-test window belongs to the application for its accelerators, but an offscreen
// window cannot be presented.
void present(GtkApplication* app) {
  auto* window = gtk_application_get_active_window(app);
  if (window && !GTK_IS_OFFSCREEN_WINDOW(window)) gtk_window_present(window);
}

void open(GtkApplication* app, GFile** files, gint count, gchar*, AppEvents* events) {
  std::vector<std::filesystem::path> locations;
  for (gint i = 0; i < count; ++i) {
    // A location that is no local file still goes on, so that its failed import is logged.
    auto text = glib::own(g_file_get_path(files[i]));
    if (!text) text = glib::own(g_file_get_uri(files[i]));
    locations.emplace_back(text.get());
  }
  events->opened(locations);
  present(app);
}

bool anyFrontmost(GtkApplication* app) {
  for (auto* l = gtk_application_get_windows(app); l; l = l->next)
    if (frontmost(GTK_WINDOW(l->data))) return true;
  return false;
}

}  // namespace

struct Application::Hooks {
  static void changed(Application* self) {
    if (!self->pending_) self->pending_ = self->queue_.after(0, [self] { settled(self); });
  }

  // Focus moves in steps (out of one window, into another); judge once the display has no more
  // events waiting.
  static void settled(Application* self) {
    self->pending_ = 0;
    auto* display = gdk_display_get_default();
    if (display && gdk_display_has_pending(display)) return changed(self);
    self->recheck();
  }

  // The keyboard focus on X11; the compositor's activated state, a window state, on Wayland.
  static void added(GtkApplication*, GtkWindow* window, Application* self) {
    g_signal_connect_swapped(window, "notify::is-active", G_CALLBACK(changed), self);
    g_signal_connect(window, "window-state-event",
                     G_CALLBACK(+[](GtkWidget*, GdkEventWindowState* e, Application* self) {
                       if (e->changed_mask & GDK_WINDOW_STATE_FOCUSED) changed(self);
                       return FALSE;
                     }),
                     self);
  }
};

namespace {

// Docks and task bars find the launcher by the window's app_id on Wayland and its WM_CLASS on
// X11, which GTK takes from the program's name and class; so both are the desktop entry's id.
// GTK sets the class as it starts, from the name: it is set again in "startup", after GTK's.
GtkApplication* named(const char* id) {
  g_set_prgname(id);
  return gtk_application_new(id, G_APPLICATION_HANDLES_OPEN);
}

}  // namespace

Application::Application(Queue& queue) : app_(glib::own(named(TILTWICK_APP_ID))), queue_(queue) {}

Application::~Application() { queue_.cancel(pending_); }

void Application::recheck() {
  bool now = anyFrontmost(app_.get());
  if (now == active_) return;
  active_ = now;
  if (now)
    events_->becameActive();
  else
    events_->resignedActive();
}

int Application::run(AppEvents& events, bool testing, std::vector<std::string> args) {
  events_ = &events;
  if (testing) {
    // A test run is an instance of its own, never handed to a running game.
    g_application_set_flags(G_APPLICATION(app_.get()),
                            GApplicationFlags(G_APPLICATION_HANDLES_OPEN | G_APPLICATION_NON_UNIQUE));
    g_application_hold(G_APPLICATION(app_.get()));
  }
  g_signal_connect(app_.get(), "window-added", G_CALLBACK(Hooks::added), this);
  g_signal_connect_swapped(app_.get(), "startup", G_CALLBACK(+[](Application* self) {
    gdk_set_program_class(TILTWICK_APP_ID);
    x11::watchActive(+[](void* self) { Hooks::changed(static_cast<Application*>(self)); }, self);
    self->events_->launched();
  }), this);
  g_signal_connect(app_.get(), "activate", G_CALLBACK(present), nullptr);
  g_signal_connect(app_.get(), "open", G_CALLBACK(open), &events);
  g_signal_connect_swapped(app_.get(), "shutdown",
                           G_CALLBACK(+[](AppEvents* e) { e->willTerminate(); }), &events);
  std::vector<char*> argv;
  for (auto& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  return g_application_run(G_APPLICATION(app_.get()), static_cast<int>(args.size()), argv.data());
}

}  // namespace tw::gtk
