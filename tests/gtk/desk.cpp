/*
 * Plays one keep-awake service on the session bus, GNOME's or the portal's, and records what is
 * being held. The constructor starts a thread and waits for it to own the service's name; serve()
 * connects, registers the object and runs the loop until the destructor quits it. Method calls
 * arrive in call() on that thread, which adds an entry for Inhibit and removes it on Uninhibit or
 * Close. held() reads the entries from the test's thread, so lock_ guards them, and it guards
 * owned_ too.
 */
#include "gtk/desk.h"

#include <algorithm>

#include "gtk/env.h"

namespace tw::gtktest {

namespace {

constexpr const char* kManager = R"(<node><interface name="org.gnome.SessionManager">
  <method name="Inhibit"><arg type="s" direction="in"/><arg type="u" direction="in"/>
    <arg type="s" direction="in"/><arg type="u" direction="in"/><arg type="u" direction="out"/></method>
  <method name="Uninhibit"><arg type="u" direction="in"/></method>
</interface></node>)";

constexpr const char* kPortal = R"(<node><interface name="org.freedesktop.portal.Inhibit">
  <method name="Inhibit"><arg type="s" direction="in"/><arg type="u" direction="in"/>
    <arg type="a{sv}" direction="in"/><arg type="o" direction="out"/></method>
</interface></node>)";

constexpr const char* kRequest = R"(<node><interface name="org.freedesktop.portal.Request">
  <method name="Close"/>
</interface></node>)";

// The interface belongs to its parsed node, so the nodes are kept for the life of the process and
// the returned pointer stays valid.
GDBusInterfaceInfo* interface(const char* xml) {
  static std::vector<GDBusNodeInfo*> kept;
  kept.push_back(g_dbus_node_info_new_for_xml(xml, nullptr));
  return kept.back()->interfaces[0];
}

// One table serves each registration: GDBus copies it when an object is registered, so setting it
// again does not affect earlier objects.
const GDBusInterfaceVTable* vtable(GDBusInterfaceMethodCallFunc call) {
  static GDBusInterfaceVTable table{};
  table.method_call = call;
  return &table;
}

}  // namespace

Desk::Desk(Kind kind) : kind_(kind) {
  // serve() takes the bus address from the environment, so the tests' bus has to be up before the
  // thread starts.
  bus();
  thread_ = std::thread([this] { serve(); });
  until([&] {
    std::lock_guard hold(lock_);
    return owned_;
  });
}

Desk::~Desk() {
  // The quit is queued on the thread's own context, so it runs only once the loop does; a direct
  // quit that came before g_main_loop_run() would be lost.
  g_main_context_invoke(context_, [](gpointer loop) {
    g_main_loop_quit(static_cast<GMainLoop*>(loop));
    return G_SOURCE_REMOVE;
  }, loop_);
  // serve() uses the loop and the context until it returns, so both are released only after the
  // join.
  thread_.join();
  g_main_loop_unref(loop_);
  g_main_context_unref(context_);
}

std::vector<std::string> Desk::held() {
  std::lock_guard hold(lock_);
  std::vector<std::string> what;
  for (const auto& [handle, text] : held_) what.push_back(text);
  return what;
}

void Desk::serve() {
  // GDBus delivers calls and name callbacks to the context that is the thread's default at
  // registration. Without this they would go to the main thread, which cannot answer while it is
  // blocked in a synchronous call.
  g_main_context_push_thread_default(context_);
  bus_ = g_dbus_connection_new_for_address_sync(
      g_getenv("DBUS_SESSION_BUS_ADDRESS"),
      GDBusConnectionFlags(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                           G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
      nullptr, nullptr, nullptr);
  bool gnome = kind_ == Kind::gnome;
  auto object = g_dbus_connection_register_object(
      bus_, gnome ? "/org/gnome/SessionManager" : "/org/freedesktop/portal/desktop",
      interface(gnome ? kManager : kPortal), vtable(call), this, nullptr, nullptr);
  auto name = g_bus_own_name_on_connection(
      bus_, gnome ? "org.gnome.SessionManager" : "org.freedesktop.portal.Desktop", G_BUS_NAME_OWNER_FLAGS_NONE,
      [](GDBusConnection*, const gchar*, gpointer data) {
        auto* self = static_cast<Desk*>(data);
        std::lock_guard hold(self->lock_);
        self->owned_ = true;
      },
      nullptr, this, nullptr);
  g_main_loop_run(loop_);
  g_bus_unown_name(name);
  g_dbus_connection_unregister_object(bus_, object);
  // Writes out what is still queued before the connection is dropped.
  g_dbus_connection_flush_sync(bus_, nullptr, nullptr);
  g_object_unref(bus_);
  g_main_context_pop_thread_default(context_);
}

void Desk::call(GDBusConnection* bus, const gchar*, const gchar* path, const gchar*, const gchar* method,
                GVariant* args, GDBusMethodInvocation* invocation, gpointer data) {
  auto* self = static_cast<Desk*>(data);
  std::lock_guard hold(self->lock_);
  // A handle that is not held removes nothing, and its caller still gets the empty reply.
  auto forget = [&](const std::string& handle) {
    std::erase_if(self->held_, [&](const auto& h) { return h.first == handle; });
  };
  if (g_str_equal(method, "Inhibit") && self->kind_ == Kind::gnome) {
    const gchar *app, *reason;
    guint32 window, flags;
    // "&s" borrows the strings from args, so they are copied into the entry before the reply ends
    // the call. The first Inhibit, from app "A" with reason "r" and flags 8, is kept under "41" as
    // "A: r, flags 8".
    g_variant_get(args, "(&su&su)", &app, &window, &reason, &flags);
    auto cookie = self->next_++;
    self->held_.emplace_back(std::to_string(cookie),
                             std::string(app) + ": " + reason + ", flags " + std::to_string(flags));
    return g_dbus_method_invocation_return_value(invocation, g_variant_new("(u)", cookie));
  }
  if (g_str_equal(method, "Inhibit")) {
    const gchar* window;
    guint32 flags;
    GVariant* options;
    // "@a{sv}" hands over a reference to the options, and reason points into them, so they are
    // released only after the entry has copied it. Without a "reason" option the text starts with
    // an empty one.
    g_variant_get(args, "(&su@a{sv})", &window, &flags, &options);
    const gchar* reason = "";
    g_variant_lookup(options, "reason", "&s", &reason);
    auto handle = "/org/freedesktop/portal/desktop/request/tests/" + std::to_string(self->next_++);
    self->held_.emplace_back(handle, std::string(reason) + ", flags " + std::to_string(flags));
    g_variant_unref(options);
    // Close is sent to the handle's own path, so each request gets an object there, before the
    // caller learns the handle. It shares this callback, where the path then names the entry to
    // remove.
    g_dbus_connection_register_object(bus, handle.c_str(), interface(kRequest), vtable(call), self, nullptr,
                                      nullptr);
    return g_dbus_method_invocation_return_value(invocation, g_variant_new("(o)", handle.c_str()));
  }
  if (g_str_equal(method, "Uninhibit")) {
    guint32 cookie;
    g_variant_get(args, "(u)", &cookie);
    forget(std::to_string(cookie));
  } else {  // a portal request closed
    forget(path);
  }
  g_dbus_method_invocation_return_value(invocation, nullptr);
}

}  // namespace tw::gtktest
