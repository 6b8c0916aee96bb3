#include "platform/gtk/window.h"

#ifdef GDK_WINDOWING_X11
#include <gdk/gdkx.h>
#endif

#include <algorithm>
#include <cmath>

#include "platform/gtk/keys.h"
#include "platform/frame.h"
#include "platform/glib/state.h"
#include "platform/gtk/renderer.h"
#include "platform/gtk/web.h"

namespace tw::gtk {

namespace {

GdkMonitor* primary() {
  auto* display = gdk_display_get_default();
  if (!display) return nullptr;
  if (auto* m = gdk_display_get_primary_monitor(display)) return m;
  return gdk_display_get_n_monitors(display) > 0 ? gdk_display_get_monitor(display, 0) : nullptr;
}

#ifdef GDK_WINDOWING_X11
// The window manager's own idea of the active window, where it keeps one. It changes only with
// a property of the root window, so the answer is kept until one changes: the controller pump
// asks every millisecond, and each question would be two round trips to the X server.
struct Manager {
  bool known = false;
  bool keeps = false;           // the manager names an active window
  unsigned long active = None;  // that window, None when it names none
};

Manager& manager() {
  static Manager m;
  return m;
}

GdkFilterReturn rootChanged(GdkXEvent* xevent, GdkEvent*, gpointer) {
  if (static_cast<XEvent*>(xevent)->type == PropertyNotify) manager().known = false;
  return GDK_FILTER_CONTINUE;
}

void ask(GdkScreen* screen) {
  auto* root = gdk_screen_get_root_window(screen);
  static bool watching = false;
  if (!watching) {
    watching = true;
    gdk_window_set_events(root, GdkEventMask(gdk_window_get_events(root) | GDK_PROPERTY_CHANGE_MASK));
    gdk_window_add_filter(root, rootChanged, nullptr);
  }
  auto& m = manager();
  auto property = gdk_atom_intern_static_string("_NET_ACTIVE_WINDOW");
  m = {true, bool(gdk_x11_screen_supports_net_wm_hint(screen, property)), None};
  GdkAtom type;
  gint format = 0, length = 0;
  guchar* data = nullptr;
  if (m.keeps && gdk_property_get(root, property, gdk_atom_intern_static_string("WINDOW"), 0, 1, FALSE,
                                  &type, &format, &length, &data) &&
      format == 32 && length > 0)
    m.active = *reinterpret_cast<unsigned long*>(data);
  else
    m.keeps = false;
  g_free(data);
}

bool managerAgrees(GdkWindow* window) {
  if (!GDK_IS_X11_WINDOW(window)) return true;
  if (!manager().known) ask(gdk_window_get_screen(window));
  return !manager().keeps || manager().active == gdk_x11_window_get_xid(window);
}
#else
bool managerAgrees(GdkWindow*) { return true; }
#endif

int points(double v) { return static_cast<int>(std::lround(v)); }

void paint(GtkWidget* widget, Color c) {
  auto* css = gtk_css_provider_new();
  auto rule = "window { background-color: rgba(" + std::to_string(points(c.red * 255)) + "," +
              std::to_string(points(c.green * 255)) + "," + std::to_string(points(c.blue * 255)) +
              "," + std::to_string(c.alpha) + "); }";
  gtk_css_provider_load_from_data(css, rule.c_str(), -1, nullptr);
  gtk_style_context_add_provider(gtk_widget_get_style_context(widget), GTK_STYLE_PROVIDER(css),
                                 GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
  g_object_unref(css);
}

// The frame saved in the state file under the name; sizes and places in whole points.
frame::Frame load(const std::string& name) {
  auto file = glib::loadState();
  auto* keys = file.get();
  const char* group = name.c_str();
  auto number = [&](const char* key) { return double(g_key_file_get_integer(keys, group, key, nullptr)); };
  frame::Frame saved;
  if (g_key_file_has_key(keys, group, "width", nullptr)) saved.size = Size{number("width"), number("height")};
  if (g_key_file_has_key(keys, group, "x", nullptr)) saved.origin = frame::Point{number("x"), number("y")};
  saved.maximized = g_key_file_get_boolean(keys, group, "maximized", nullptr);
  saved.fullScreen = g_key_file_get_boolean(keys, group, "fullscreen", nullptr);
  return saved;
}

void store(const std::string& name, const frame::Frame& frame) {
  auto file = glib::loadState();
  auto* keys = file.get();
  const char* group = name.c_str();
  if (frame.size) {
    g_key_file_set_integer(keys, group, "width", points(frame.size->width));
    g_key_file_set_integer(keys, group, "height", points(frame.size->height));
  }
  if (frame.origin) {
    g_key_file_set_integer(keys, group, "x", points(frame.origin->x));
    g_key_file_set_integer(keys, group, "y", points(frame.origin->y));
  }
  g_key_file_set_boolean(keys, group, "maximized", frame.maximized);
  g_key_file_set_boolean(keys, group, "fullscreen", frame.fullScreen);
  glib::saveState(keys);
}

std::optional<Rect> workArea() {
  auto* monitor = primary();
  if (!monitor) return std::nullopt;
  GdkRectangle r;
  gdk_monitor_get_workarea(monitor, &r);
  return Rect{double(r.x), double(r.y), double(r.width), double(r.height)};
}

// Remembers the window's frame under a name in the state file, and brings it back. A change not
// yet saved is saved when the window is destroyed or this goes, whichever is first.
class Frame {
 public:
  Frame(GtkWindow* window, std::string name, Queue& queue)
      : window_(window), name_(std::move(name)), queue_(queue) {}
  Frame(const Frame&) = delete;
  ~Frame() {
    g_signal_handlers_disconnect_by_data(window_, this);
    flush();
  }

  void restore(Size minimum) {
    auto frame = frame::restored(load(name_), workArea(), minimum);
    if (frame.size) gtk_window_resize(window_, points(frame.size->width), points(frame.size->height));
    if (frame.origin) gtk_window_move(window_, points(frame.origin->x), points(frame.origin->y));
    if (frame.maximized) gtk_window_maximize(window_);
    if (frame.fullScreen) gtk_window_fullscreen(window_);
  }

  void track() {
    g_signal_connect_swapped(window_, "configure-event", G_CALLBACK(+[](Frame* f) {
      f->measure();
      f->later();
      return FALSE;
    }), this);
    g_signal_connect(window_, "window-state-event",
                     G_CALLBACK(+[](GtkWidget*, GdkEventWindowState* e, Frame* f) {
                       f->state_ = e->new_window_state;
                       f->later();
                       return FALSE;
                     }),
                     this);
    g_signal_connect_swapped(window_, "destroy", G_CALLBACK(+[](Frame* f) { f->flush(); }), this);
  }

 private:
  void later() {
    if (!timer_) timer_ = queue_.after(frame::kSettle, [this] {
      timer_ = 0;
      save();
    });
  }

  void flush() {
    if (!timer_) return;
    queue_.cancel(std::exchange(timer_, 0));
    save();
  }

  // Taken while the window is on screen: one that is closed is hidden first and forgets its size.
  void measure() {
    int width, height, x, y;
    gtk_window_get_size(window_, &width, &height);
    gtk_window_get_position(window_, &x, &y);
    now_.size = Size{double(width), double(height)};
    now_.origin = frame::Point{double(x), double(y)};
  }

  void save() {
    if (gtk_widget_get_mapped(GTK_WIDGET(window_))) measure();
    now_.maximized = state_ & GDK_WINDOW_STATE_MAXIMIZED;
    now_.fullScreen = state_ & GDK_WINDOW_STATE_FULLSCREEN;
    store(name_, frame::saved(load(name_), now_));
  }

  GtkWindow* window_;
  std::string name_;
  Queue& queue_;
  GdkWindowState state_{};
  frame::Frame now_;
  Ticket timer_ = 0;
};

class AppWindow : public Window {
 public:
  AppWindow(GtkApplication* app, Queue& queue, const WindowSpec& wanted)
      : queue_(queue),
        wanted_(wanted),
        size_(wanted.content),
        window_(wanted.offscreen ? gtk_offscreen_window_new() : gtk_application_window_new(app)) {
    g_object_ref_sink(window_);
    // The application's accelerators reach only windows that belong to it.
    if (wanted.offscreen) gtk_window_set_application(GTK_WINDOW(window_), app);
    g_signal_connect(window_, "window-state-event",
                     G_CALLBACK(+[](GtkWidget*, GdkEventWindowState* e, AppWindow* w) {
                       if (e->changed_mask & GDK_WINDOW_STATE_FULLSCREEN)
                         w->full_ = e->new_window_state & GDK_WINDOW_STATE_FULLSCREEN;
                       return FALSE;
                     }),
                     this);
    gtk_window_set_title(GTK_WINDOW(window_), wanted.title.c_str());
    gtk_window_set_default_size(GTK_WINDOW(window_), points(wanted.content.width),
                                points(wanted.content.height));
    paint(window_, wanted.background);
  }

  ~AppWindow() override {
    frame_.reset();  // it saves what it has not yet saved, from the window
    g_signal_handlers_disconnect_by_data(window_, this);
    g_object_unref(window_);
  }

  Result<std::unique_ptr<Web>> embed(WebEvents& events) override {
    auto web = std::make_unique<WebView>(events, queue_, wanted_.background);
    auto* view = web->widget();
    gtk_container_add(GTK_CONTAINER(window_), view);
    if (wanted_.offscreen)
      fit(wanted_.content);
    else
      gtk_widget_set_size_request(view, points(wanted_.minimum.width), points(wanted_.minimum.height));
    gtk_widget_show_all(window_);  // an offscreen window is rendered, never on screen
    if (!wanted_.offscreen) gtk_widget_hide(window_);
    gtk_widget_grab_focus(view);
    return web;
  }

  void setContentSize(Size size) override {
    size_ = size;
    if (wanted_.offscreen) return fit(size);
    gtk_window_resize(GTK_WINDOW(window_), points(size.width), points(size.height));
  }

  bool keyEquivalent(const KeyEvent& key) override {
    auto* event = keyEvent(window_, key);
    if (!event) return false;
    bool taken = gtk_window_activate_key(GTK_WINDOW(window_), &event->key);
    gdk_event_free(event);
    return taken;
  }

  void send(const KeyEvent& key) override {
    if (auto* event = keyEvent(window_, key)) {
      gtk_main_do_event(event);
      gdk_event_free(event);
    }
  }

  bool active() const override { return frontmost(GTK_WINDOW(window_)); }

  void present(const std::string& autosave) override {
    frame_ = std::make_unique<Frame>(GTK_WINDOW(window_), autosave, queue_);
    gtk_window_set_position(GTK_WINDOW(window_), GTK_WIN_POS_CENTER);
    frame_->restore(wanted_.minimum);
    frame_->track();
    gtk_widget_show_all(window_);
    gtk_window_present(GTK_WINDOW(window_));
  }

  void focus() override {
    if (auto* child = gtk_bin_get_child(GTK_BIN(window_))) gtk_widget_grab_focus(child);
  }

  // The state asked for last counts until the window manager reports another, so two quick
  // toggles enter and leave again.
  void toggleFullScreen() override {
    full_ = !full_;
    if (wanted_.offscreen) return fit(full_ ? monitorSize().value_or(size_) : size_);
    if (full_)
      gtk_window_fullscreen(GTK_WINDOW(window_));
    else
      gtk_window_unfullscreen(GTK_WINDOW(window_));
  }

  // An offscreen window is never on screen, so there is nothing to minimise or close.
  void minimize() override {
    if (!wanted_.offscreen) gtk_window_iconify(GTK_WINDOW(window_));
  }

  void close() override {
    if (!wanted_.offscreen) gtk_window_close(GTK_WINDOW(window_));
  }

 private:
  // Full screen for a window that is never shown: the size of the primary monitor.
  static std::optional<Size> monitorSize() {
    auto* monitor = primary();
    if (!monitor) return std::nullopt;
    GdkRectangle r;
    gdk_monitor_get_geometry(monitor, &r);
    return Size{double(r.width), double(r.height)};
  }

  // An offscreen window takes the size its content asks for.
  void fit(Size size) {
    int width = points(size.width), height = points(size.height);
    if (auto* child = gtk_bin_get_child(GTK_BIN(window_)))
      gtk_widget_set_size_request(child, width, height);
    gtk_window_set_default_size(GTK_WINDOW(window_), width, height);
    gtk_window_resize(GTK_WINDOW(window_), width, height);
    // Lay out now, so that a snapshot asked for next sees the new size.
    gtk_container_check_resize(GTK_CONTAINER(window_));
  }

  Queue& queue_;
  WindowSpec wanted_;
  Size size_;  // the content size when not full screen
  bool full_ = false;
  GtkWidget* window_;
  std::unique_ptr<Frame> frame_;
};

}  // namespace

bool frontmost(GtkWindow* window) {
  auto* gdk = gtk_widget_get_window(GTK_WIDGET(window));
  return gtk_window_is_active(window) && gdk && managerAgrees(gdk);
}

std::optional<Rect> Toolkit::workArea() { return gtk::workArea(); }

std::optional<std::string> Toolkit::renderer() { return glRenderer(); }

std::unique_ptr<Window> Toolkit::window(const WindowSpec& wanted) {
  // The dark variant parses the whole theme again. First thing once the main loop runs, before
  // any frame is drawn, it no longer holds up the start of the web process.
  queue_.post([] {
    g_object_set(gtk_settings_get_default(), "gtk-application-prefer-dark-theme", TRUE, nullptr);
  });
  return std::make_unique<AppWindow>(app_, queue_, wanted);
}

}  // namespace tw::gtk
