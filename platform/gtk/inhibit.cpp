/*
 * Keeps the session awake for an activity from begin until end is called with its token. The
 * application's inhibitor is tried first; if it gives no cookie and there is a bus connection, the
 * screen saver is asked by an asynchronous call, so begin returns before the answer. That call and
 * holds_ share one Hold, which lets the reply and end come in either order.
 */
#include "platform/gtk/inhibit.h"

#include "platform/glib/own.h"

namespace tw::gtk {

namespace {

constexpr const char* kService = "org.freedesktop.ScreenSaver";
constexpr const char* kPath = "/org/freedesktop/ScreenSaver";
constexpr const char* kName = "Tiltwick";

void uninhibitSaver(GDBusConnection* bus, guint32 cookie) {
  g_dbus_connection_call(bus, kService, kPath, kService, "UnInhibit", g_variant_new("(u)", cookie),
                         nullptr, G_DBUS_CALL_FLAGS_NONE, -1, nullptr, nullptr, nullptr);
}

}  // namespace

// How one activity holds the session: a GtkApplication cookie, or a screen saver cookie that
// arrives later and may find the activity already ended.
struct Inhibitor::Hold {
  guint application = 0;
  guint32 saver = 0;
  bool ended = false;
  GDBusConnection* bus = nullptr;
};

Activities::Token Inhibitor::begin(const std::string& reason) {
  auto hold = std::make_shared<Hold>();
  auto flags = GtkApplicationInhibitFlags(GTK_APPLICATION_INHIBIT_IDLE | GTK_APPLICATION_INHIBIT_SUSPEND);
  hold->application = gtk_application_inhibit(app_, nullptr, flags, reason.c_str());
  hold->bus = g_application_get_dbus_connection(G_APPLICATION(app_));
  if (!hold->application && hold->bus) {
    g_dbus_connection_call(
        hold->bus, kService, kPath, kService, "Inhibit",
        g_variant_new("(ss)", kName, reason.c_str()), G_VARIANT_TYPE("(u)"),
        G_DBUS_CALL_FLAGS_NONE, -1, nullptr,
        [](GObject* source, GAsyncResult* result, gpointer data) {
          // Takes back the heap copy of the shared pointer made for this call, so it is freed on
          // each way out; until then it keeps the Hold alive even if end has erased its entry.
          std::unique_ptr<std::shared_ptr<Hold>> kept(static_cast<std::shared_ptr<Hold>*>(data));
          auto& hold = **kept;
          auto* bus = G_DBUS_CONNECTION(source);
          auto reply = glib::own(g_dbus_connection_call_finish(bus, result, nullptr));
          if (!reply) return;  // no screen saver on this bus: nothing is held
          g_variant_get(reply.get(), "(u)", &hold.saver);
          // If end ran before the reply, it saw saver still 0 and released nothing, so the cookie
          // is given back here.
          if (hold.ended) uninhibitSaver(hold.bus, hold.saver);
        },
        new std::shared_ptr<Hold>(hold));
  }
  auto token = next_++;
  holds_[token] = std::move(hold);
  return token;
}

void Inhibitor::end(Token token) {
  auto found = holds_.find(token);
  // An unknown token, or one already ended, is ignored.
  if (found == holds_.end()) return;
  auto& hold = *found->second;
  hold.ended = true;
  if (hold.application) gtk_application_uninhibit(app_, hold.application);
  if (hold.saver) uninhibitSaver(hold.bus, hold.saver);
  holds_.erase(found);
}

}  // namespace tw::gtk
