#include "gtk/other.h"

#include <X11/Xlib.h>
#include <gdk/gdkwayland.h>
#include <gdk/gdkx.h>

#include "gtk/env.h"
#include "platform/glib/own.h"

namespace tw::gtktest {

namespace {

bool onX11() { return !onWayland(); }

Display* other() {
  static Display* display = XOpenDisplay(nullptr);
  return display;
}

// A remote desktop session of mutter's; it lasts while its connection does.
class Remote {
 public:
  static Remote& get() {
    static Remote remote;
    return remote;
  }

  bool ready() const { return !session_.empty(); }

  void call(const char* method, GVariant* args) {
    if (!ready()) return g_variant_unref(g_variant_ref_sink(args));
    // The reply is let go; a failed call leaves the key unsent, for the test that needs it to see.
    glib::own(g_dbus_connection_call_sync(bus_, kService, session_.c_str(), kSession, method, args,
                                          nullptr, G_DBUS_CALL_FLAGS_NONE, -1, nullptr, nullptr));
  }

  void key(guint keysym, bool down) { call("NotifyKeyboardKeysym", g_variant_new("(ub)", keysym, down)); }

 private:
  static constexpr const char* kService = "org.gnome.Mutter.RemoteDesktop";
  static constexpr const char* kSession = "org.gnome.Mutter.RemoteDesktop.Session";

  Remote() {
    auto address = compositorBus();
    if (address.empty()) return;
    bus_ = g_dbus_connection_new_for_address_sync(
        address.c_str(),
        GDBusConnectionFlags(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                             G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
        nullptr, nullptr, nullptr);
    if (!bus_) return;
    auto reply = glib::own(g_dbus_connection_call_sync(
        bus_, kService, "/org/gnome/Mutter/RemoteDesktop", kService, "CreateSession", nullptr,
        G_VARIANT_TYPE("(o)"), G_DBUS_CALL_FLAGS_NONE, -1, nullptr, nullptr));
    if (!reply) return;
    const gchar* path = nullptr;
    g_variant_get(reply.get(), "(&o)", &path);
    session_ = path;
    call("Start", nullptr);
  }

  GDBusConnection* bus_ = nullptr;
  std::string session_;
};

bool maximized(GtkWindow* window) {
  auto* gdk = gtk_widget_get_window(GTK_WIDGET(window));
  return gdk && (gdk_window_get_state(gdk) & GDK_WINDOW_STATE_MAXIMIZED);
}

}  // namespace

std::optional<std::string> otherMissing() {
  if (onX11() || Remote::get().ready()) return std::nullopt;
  return "no mutter remote desktop service on the compositor's bus to drive the input";
}

bool keyboardFree(GtkWindow* front) {
  if (onX11()) {
    gdk_display_sync(gdk_display_get_default());  // our grab or release reaches the server first
    auto* d = other();
    int status = XGrabKeyboard(d, DefaultRootWindow(d), False, GrabModeAsync, GrabModeAsync, CurrentTime);
    XUngrabKeyboard(d, CurrentTime);
    XSync(d, False);
    return status == GrabSuccess;
  }
  // The hold is asked for and granted over the Wayland connection; let both arrive.
  wl_display_roundtrip(gdk_wayland_display_get_wl_display(gdk_display_get_default()));
  // Either outcome is an event: the compositor maximises the window, or, holding off, hands the
  // keys to the window instead.
  bool reached = false;
  auto seen = g_signal_connect(front, "key-release-event", G_CALLBACK(+[](GtkWidget*, GdkEventKey* e, bool* r) {
    if (e->keyval == GDK_KEY_Up) *r = true;
    return FALSE;
  }), &reached);
  auto& remote = Remote::get();
  remote.key(GDK_KEY_Super_L, true);
  remote.key(GDK_KEY_Up, true);
  remote.key(GDK_KEY_Up, false);
  remote.key(GDK_KEY_Super_L, false);
  until([&] { return reached || maximized(front); });
  g_signal_handler_disconnect(front, seen);
  bool taken = !reached && maximized(front);
  if (taken) {
    gtk_window_unmaximize(front);
    until([&] { return !maximized(front); });
  }
  return taken;
}

void movePointer(int x, int y) {
  if (onX11()) {
    auto* d = other();
    XWarpPointer(d, None, DefaultRootWindow(d), 0, 0, 0, 0, x, y);
    XSync(d, False);
    return;
  }
  Remote::get().call("NotifyPointerMotionRelative", g_variant_new("(dd)", double(x), double(y)));
}

}  // namespace tw::gtktest
