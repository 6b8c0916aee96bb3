/*
 * Keeps GTK's dark-theme setting in step with the colour scheme of the desktop's settings portal.
 * The constructor notes GTK's own value, subscribes to changes and asks for the present scheme.
 * The answer and every later signal go through scheme(), which unwraps the number, to follow(),
 * which applies it. If the portal never answers, nothing is set.
 */
#include "platform/gtk/appearance.h"

#include <gtk/gtk.h>

#include "platform/glib/own.h"

namespace tw::gtk {

namespace {

constexpr const char* kPortal = "org.freedesktop.portal.Desktop";
constexpr const char* kPath = "/org/freedesktop/portal/desktop";
constexpr const char* kSettings = "org.freedesktop.portal.Settings";
constexpr const char* kNamespace = "org.freedesktop.appearance";
constexpr const char* kKey = "color-scheme";
constexpr const char* kDark = "gtk-application-prefer-dark-theme";

// The scheme a value holds, however deep: Read, of portals older than ReadOne, wraps it once more.
guint32 scheme(GVariant* v) {
  if (g_variant_is_of_type(v, G_VARIANT_TYPE_UINT32)) return g_variant_get_uint32(v);
  if (!g_variant_is_of_type(v, G_VARIANT_TYPE_VARIANT)) return 0;
  auto inner = glib::own(g_variant_get_variant(v));
  return scheme(inner.get());
}

}  // namespace

struct Appearance::Hooks {
  static void changed(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar*,
                      GVariant* args, gpointer self) {
    // g_variant_get needs arguments of exactly the type its format names, so others are turned
    // away first.
    if (!g_variant_is_of_type(args, G_VARIANT_TYPE("(ssv)"))) return;
    const gchar *space, *key;
    GVariant* value = nullptr;
    g_variant_get(args, "(&s&sv)", &space, &key, &value);
    // The value is a new reference that must be released; the two strings are only borrowed from
    // args.
    auto kept = glib::own(value);
    if (g_str_equal(space, kNamespace) && g_str_equal(key, kKey)) static_cast<Appearance*>(self)->follow(scheme(value));
  }

  // Ends a call made by ask(). The cancelled case must be checked before self is touched. A portal
  // that does not know ReadOne is asked again with Read; after other errors the setting stays as
  // it is.
  static void read(GObject* source, GAsyncResult* result, gpointer self) {
    glib::Own<GError> error;
    auto reply = glib::own(g_dbus_connection_call_finish(G_DBUS_CONNECTION(source), result, glib::out(error)));
    if (g_error_matches(error.get(), G_IO_ERROR, G_IO_ERROR_CANCELLED)) return;  // the Appearance is gone
    auto* appearance = static_cast<Appearance*>(self);
    if (reply) {
      auto value = glib::own(g_variant_get_child_value(reply.get(), 0));
      return appearance->follow(scheme(value.get()));
    }
    if (g_dbus_error_is_remote_error(error.get()) && g_str_has_suffix(g_dbus_error_get_remote_error(error.get()), "UnknownMethod"))
      ask(appearance, "Read");
  }

  static void ask(Appearance* self, const char* method) {
    g_dbus_connection_call(self->bus_, kPortal, kPath, kSettings, method, g_variant_new("(ss)", kNamespace, kKey),
                           G_VARIANT_TYPE("(v)"), G_DBUS_CALL_FLAGS_NONE, -1, self->cancel_, read, self);
  }
};

Appearance::Appearance(GDBusConnection* bus) : bus_(bus), cancel_(g_cancellable_new()) {
  // Read before follow() can change it; later the property may hold the portal's choice instead of
  // GTK's own.
  g_object_get(gtk_settings_get_default(), kDark, &own_, nullptr);
  if (!bus_) return;
  g_object_ref(bus_);
  // Subscribed before asking, so a change made while the answer is on its way is not missed.
  signal_ = g_dbus_connection_signal_subscribe(bus_, kPortal, kSettings, "SettingChanged", kPath, kNamespace,
                                               G_DBUS_SIGNAL_FLAGS_NONE, Hooks::changed, this, nullptr);
  Hooks::ask(this, "ReadOne");
}

Appearance::~Appearance() {
  // A call still in flight then ends as cancelled, which tells read() to leave the destroyed
  // object alone.
  g_cancellable_cancel(cancel_);
  g_object_unref(cancel_);
  if (!bus_) return;
  g_dbus_connection_signal_unsubscribe(bus_, signal_);
  g_object_unref(bus_);
}

void Appearance::follow(guint32 value) {
  // With own_ TRUE, going from scheme 2 to 0 turns dark from FALSE back to TRUE, so the setting is
  // written once more.
  gboolean dark = value == 1 ? TRUE : value == 2 ? FALSE : own_;
  gboolean now = FALSE;
  g_object_get(gtk_settings_get_default(), kDark, &now, nullptr);
  // Setting it parses the whole theme again, so only a change sets it.
  if (now != dark) g_object_set(gtk_settings_get_default(), kDark, dark, nullptr);
}

}  // namespace tw::gtk
