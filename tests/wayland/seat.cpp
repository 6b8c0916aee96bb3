// Gives a headless mutter a keyboard and a pointer, as a desktop has: without a keyboard no
// window is ever given the keyboard focus, so none is ever active. Holds a remote desktop
// session of mutter's, whose virtual devices last as long as it does and appear with their first
// event: a Shift tapped and the pointer nudged before any window exists. Prints "ready" then,
// and ends on SIGTERM or SIGINT.

#include <gio/gio.h>
#include <glib-unix.h>

#include <cstdio>
#include <utility>

namespace {

constexpr const char* kService = "org.gnome.Mutter.RemoteDesktop";

GVariant* call(GDBusConnection* bus, const char* path, const char* iface, const char* method,
               const GVariantType* type, GVariant* args = nullptr) {
  GError* error = nullptr;
  auto* reply = g_dbus_connection_call_sync(bus, kService, path, iface, method, args, type,
                                            G_DBUS_CALL_FLAGS_NONE, -1, nullptr, &error);
  if (error) {
    std::fprintf(stderr, "wayland_seat: %s: %s\n", method, error->message);
    g_error_free(error);
  }
  return reply;
}

}  // namespace

int main() {
  auto* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
  if (!bus) return 1;
  auto* reply = call(bus, "/org/gnome/Mutter/RemoteDesktop", kService, "CreateSession", G_VARIANT_TYPE("(o)"));
  if (!reply) return 1;
  const gchar* path = nullptr;
  g_variant_get(reply, "(&o)", &path);
  constexpr const char* kSession = "org.gnome.Mutter.RemoteDesktop.Session";
  constexpr guint kShift = 0xffe1;
  for (auto [method, args] : {std::pair{"Start", (GVariant*)nullptr},
                              {"NotifyKeyboardKeysym", g_variant_new("(ub)", kShift, TRUE)},
                              {"NotifyKeyboardKeysym", g_variant_new("(ub)", kShift, FALSE)},
                              {"NotifyPointerMotionRelative", g_variant_new("(dd)", 1.0, 1.0)}}) {
    auto* done = call(bus, path, kSession, method, nullptr, args);
    if (!done) return 1;
    g_variant_unref(done);
  }
  std::printf("ready\n");
  std::fflush(stdout);

  auto* loop = g_main_loop_new(nullptr, FALSE);
  auto quit = +[](gpointer l) -> gboolean {
    g_main_loop_quit(static_cast<GMainLoop*>(l));
    return G_SOURCE_REMOVE;
  };
  g_unix_signal_add(SIGTERM, quit, loop);
  g_unix_signal_add(SIGINT, quit, loop);
  g_main_loop_run(loop);
  g_variant_unref(reply);
  g_object_unref(bus);
  return 0;
}
