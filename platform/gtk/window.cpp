#include "platform/gtk/window.h"

#include <algorithm>
#include <cmath>

#include "platform/gtk/keys.h"
#include "platform/frame.h"
#include "platform/glib/own.h"
#include "platform/glib/state.h"
#include "platform/gtk/renderer.h"
#include "platform/gtk/web.h"
#include "platform/gtk/x11.h"

namespace tw::gtk {

namespace {

GdkMonitor* primary() {
  auto* display = gdk_display_get_default();
  if (!display) return nullptr;
  if (auto* m = gdk_display_get_primary_monitor(display)) return m;
  return gdk_display_get_n_monitors(display) > 0 ? gdk_display_get_monitor(display, 0) : nullptr;
}

int points(double v) { return static_cast<int>(std::lround(v)); }

void paint(GtkWidget* widget, Color c) {
  auto css = glib::own(gtk_css_provider_new());
  auto rule = "window { background-color: rgba(" + std::to_string(points(c.red * 255)) + "," +
              std::to_string(points(c.green * 255)) + "," + std::to_string(points(c.blue * 255)) +
              "," + std::to_string(c.alpha) + "); }";
  gtk_css_provider_load_from_data(css.get(), rule.c_str(), -1, nullptr);
  gtk_style_context_add_provider(gtk_widget_get_style_context(widget), GTK_STYLE_PROVIDER(css.get()),
                                 GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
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

// The height of the window's title bar, which sits above the content; before the window has one,
// that of a header bar such as the menus put there.
double titleBar(GtkWindow* window) {
  auto* bar = window ? gtk_window_get_titlebar(window) : nullptr;
  glib::Own<GtkWidget> standIn;
  if (!bar) {
    standIn = glib::own(GTK_WIDGET(g_object_ref_sink(gtk_header_bar_new())));
    bar = standIn.get();
    gtk_header_bar_set_show_close_button(GTK_HEADER_BAR(bar), TRUE);
    gtk_header_bar_set_title(GTK_HEADER_BAR(bar), "Tiltwick");
    gtk_style_context_add_class(gtk_widget_get_style_context(bar), "titlebar");
    gtk_widget_show_all(bar);  // a hidden widget asks for no room
  }
  int natural = 0;
  gtk_widget_get_preferred_height(bar, nullptr, &natural);
  return natural;
}

std::optional<Size> room(GtkWindow* window) {
  auto* monitor = primary();
  if (!monitor) return std::nullopt;
  GdkRectangle whole, work;
  gdk_monitor_get_geometry(monitor, &whole);
  gdk_monitor_get_workarea(monitor, &work);
  std::optional<Size> known;
  if (x11::workAreaKnown()) known = Size{double(work.width), double(work.height)};
  return frame::room({double(whole.width), double(whole.height)}, known, titleBar(window));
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
    auto frame = frame::restored(load(name_), room(window_), minimum);
    if (frame.size) gtk_window_resize(window_, points(frame.size->width), points(frame.size->height));
    // Only X11 gives window positions; on Wayland the compositor places the window.
    if (frame.origin && x11::session())
      gtk_window_move(window_, points(frame.origin->x), points(frame.origin->y));
    if (frame.maximized) gtk_window_maximize(window_);
    if (frame.fullScreen) gtk_window_fullscreen(window_);
    // GTK 3 on Wayland counts the shadow of a window not yet shown into the size it returns to
    // when that state ends, so the window would grow by its shadow at each start. The saved size
    // is asked for again then.
    if ((frame.maximized || frame.fullScreen) && !x11::session()) windowed_ = frame.size;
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
                       f->left(e->changed_mask);
                       f->later();
                       return FALSE;
                     }),
                     this);
    g_signal_connect_swapped(window_, "destroy", G_CALLBACK(+[](Frame* f) { f->flush(); }), this);
  }

 private:
  // Called with each change of the window's state.
  void left(GdkWindowState changed) {
    auto held = GDK_WINDOW_STATE_MAXIMIZED | GDK_WINDOW_STATE_FULLSCREEN;
    if (!windowed_ || !(changed & held) || (state_ & held)) return;
    gtk_window_resize(window_, points(windowed_->width), points(windowed_->height));
    windowed_.reset();
  }

  void later() {
    if (!timer_) timer_ = queue_.after(frame::kSettle, [this] {
      timer_ = 0;
      save();
    });
  }

  // On Wayland the configure event of a size set just before the window goes may never come, so
  // a window still on screen is measured once more.
  void flush() {
    bool changed = false;
    if (gtk_widget_get_mapped(GTK_WIDGET(window_))) {
      auto before = now_;
      measure();
      changed = now_ != before;
    }
    if (!timer_ && !changed) return;
    if (timer_) queue_.cancel(std::exchange(timer_, 0));
    save();
  }

  // Taken while the window is on screen: one that is closed is hidden first and forgets its size.
  void measure() {
    int width, height, x, y;
    gtk_window_get_size(window_, &width, &height);
    now_.size = Size{double(width), double(height)};
    // Wayland tells no position (GTK answers with its own offsets); the one an X11 session saved
    // stays for the next.
    if (!x11::session()) return;
    gtk_window_get_position(window_, &x, &y);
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
  std::optional<Size> windowed_;  // the size to ask for when the restored state ends
  Ticket timer_ = 0;
};

class AppWindow : public Window {
 public:
  AppWindow(GtkApplication* app, Queue& queue, const WindowOptions& wanted)
      : queue_(queue),
        wanted_(wanted),
        size_(wanted.content),
        window_(glib::own(GTK_WIDGET(g_object_ref_sink(
            wanted.offscreen ? gtk_offscreen_window_new() : gtk_application_window_new(app))))) {
    // The application's accelerators reach only windows that belong to it.
    if (wanted.offscreen) gtk_window_set_application(window(), app);
    g_signal_connect(window_.get(), "window-state-event",
                     G_CALLBACK(+[](GtkWidget*, GdkEventWindowState* e, AppWindow* w) {
                       if (e->changed_mask & GDK_WINDOW_STATE_FULLSCREEN)
                         w->full_ = e->new_window_state & GDK_WINDOW_STATE_FULLSCREEN;
                       return FALSE;
                     }),
                     this);
    gtk_window_set_title(window(), wanted.title.c_str());
    gtk_window_set_default_size(window(), points(wanted.content.width), points(wanted.content.height));
    paint(window_.get(), wanted.background);
  }

  ~AppWindow() override {
    frame_.reset();  // it saves what it has not yet saved, from the window
    g_signal_handlers_disconnect_by_data(window_.get(), this);
  }

  Result<std::unique_ptr<Web>> embed(WebEvents& events) override {
    auto web = std::make_unique<WebView>(events, queue_, wanted_.background);
    auto* view = web->widget();
    gtk_container_add(GTK_CONTAINER(window_.get()), view);
    if (wanted_.offscreen) {
      fit(wanted_.content);
    } else {
      auto minimum = frame::least(wanted_.minimum, room(window()));
      gtk_widget_set_size_request(view, points(minimum.width), points(minimum.height));
    }
    gtk_widget_show_all(window_.get());  // an offscreen window is rendered, never on screen
    if (!wanted_.offscreen) gtk_widget_hide(window_.get());
    gtk_widget_grab_focus(view);
    return web;
  }

  void setContentSize(Size size) override {
    size_ = size;
    if (wanted_.offscreen) return fit(size);
    gtk_window_resize(window(), points(size.width), points(size.height));
  }

  bool keyEquivalent(const KeyEvent& key) override {
    auto event = keyEvent(window_.get(), key);
    return event && gtk_window_activate_key(window(), &event->key);
  }

  void send(const KeyEvent& key) override {
    if (auto event = keyEvent(window_.get(), key)) gtk_main_do_event(event.get());
  }

  bool active() const override { return frontmost(window()); }

  void present(const std::string& autosave) override {
    frame_ = std::make_unique<Frame>(window(), autosave, queue_);
    gtk_window_set_position(window(), GTK_WIN_POS_CENTER);
    frame_->restore(wanted_.minimum);
    frame_->track();
    gtk_widget_show_all(window_.get());
    gtk_window_present(window());
  }

  void focus() override {
    if (auto* child = gtk_bin_get_child(GTK_BIN(window_.get()))) gtk_widget_grab_focus(child);
  }

  // The state asked for last counts until the window manager reports another, so two quick
  // toggles enter and leave again.
  void toggleFullScreen() override {
    full_ = !full_;
    if (wanted_.offscreen) return fit(full_ ? monitorSize().value_or(size_) : size_);
    if (full_)
      gtk_window_fullscreen(window());
    else
      gtk_window_unfullscreen(window());
  }

  // An offscreen window is never on screen, so there is nothing to minimise or close.
  void minimize() override {
    if (!wanted_.offscreen) gtk_window_iconify(window());
  }

  void close() override {
    if (!wanted_.offscreen) gtk_window_close(window());
  }

 private:
  GtkWindow* window() const { return GTK_WINDOW(window_.get()); }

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
    if (auto* child = gtk_bin_get_child(GTK_BIN(window_.get())))
      gtk_widget_set_size_request(child, width, height);
    gtk_window_set_default_size(window(), width, height);
    gtk_window_resize(window(), width, height);
    // Lay out now, so that a snapshot asked for next sees the new size.
    gtk_container_check_resize(GTK_CONTAINER(window_.get()));
  }

  Queue& queue_;
  WindowOptions wanted_;
  Size size_;  // the content size when not full screen
  bool full_ = false;
  glib::Own<GtkWidget> window_;
  std::unique_ptr<Frame> frame_;
};

}  // namespace

bool frontmost(GtkWindow* window) {
  auto* gdk = gtk_widget_get_window(GTK_WIDGET(window));
  if (!gdk) return false;
  if (x11::on(gdk)) return gtk_window_is_active(window) && x11::managerNames(gdk);
  // Elsewhere (Wayland) the compositor's activated state, which holds also on a seat without a
  // keyboard, where the keyboard focus never comes. A hidden window keeps its last state.
  return gtk_window_is_active(window) ||
         (gdk_window_is_viewable(gdk) && (gdk_window_get_state(gdk) & GDK_WINDOW_STATE_FOCUSED));
}

std::optional<Size> Toolkit::room() { return gtk::room(nullptr); }

std::optional<std::string> Toolkit::renderer() { return glRenderer(); }

std::unique_ptr<Window> Toolkit::window(const WindowOptions& wanted) {
  if (!appearance_) appearance_ = std::make_unique<Appearance>(g_application_get_dbus_connection(G_APPLICATION(app_)));
  return std::make_unique<AppWindow>(app_, queue_, wanted);
}

}  // namespace tw::gtk
