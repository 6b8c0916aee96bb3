/*
 * Plays the screen saver on the tests' bus: it answers inhibit and uninhibit calls and writes each
 * one down as text for a test to compare. The constructor returns after waiting for the bus name,
 * so a client started later finds the service. Calls are delivered by the main loop, so a test has
 * to run the loop before it reads the record.
 */
#include "gtk/saver.h"

#include "gtk/env.h"

namespace tw::gtktest {

namespace {

constexpr const char* kInterface = R"(<node><interface name="org.freedesktop.ScreenSaver">
  <method name="Inhibit"><arg type="s" direction="in"/><arg type="s" direction="in"/>
    <arg type="u" direction="out"/></method>
  <method name="UnInhibit"><arg type="u" direction="in"/></method>
</interface></node>)";

}  // namespace

Saver::Saver() {
  application();  // brings up the tests' session bus
  bus_ = g_dbus_connection_new_for_address_sync(
      g_getenv("DBUS_SESSION_BUS_ADDRESS"),
      GDBusConnectionFlags(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                           G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
      nullptr, nullptr, nullptr);
  auto* info = g_dbus_node_info_new_for_xml(kInterface, nullptr);
  static const GDBusInterfaceVTable vtable{call, nullptr, nullptr, {}};
  object_ = g_dbus_connection_register_object(bus_, "/org/freedesktop/ScreenSaver",
                                              info->interfaces[0], &vtable, this, nullptr, nullptr);
  // The registration holds its own reference to the interface, so the parsed tree can go.
  g_dbus_node_info_unref(info);
  bool owned = false;
  name_ = g_bus_own_name_on_connection(bus_, "org.freedesktop.ScreenSaver", G_BUS_NAME_OWNER_FLAGS_NONE,
                                       [](GDBusConnection*, const gchar*, gpointer done) {
                                         *static_cast<bool*>(done) = true;
                                       },
                                       nullptr, &owned, nullptr);
  // The name is granted through the main loop, so the loop has to turn here.
  until([&] { return owned; });
}

Saver::~Saver() {
  g_bus_unown_name(name_);
  g_dbus_connection_unregister_object(bus_, object_);
  g_object_unref(bus_);
}

void Saver::call(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar* method,
                 GVariant* args, GDBusMethodInvocation* invocation, gpointer data) {
  auto* self = static_cast<Saver*>(data);
  if (g_str_equal(method, "Inhibit")) {
    const gchar *name, *reason;
    // The strings are borrowed from args, so they are copied into the record before the reply
    // gives up the invocation.
    g_variant_get(args, "(&s&s)", &name, &reason);
    self->calls.push_back(std::string("Inhibit ") + name + ", " + reason);
    // Cookies count up from 7, so the second caller gets 8.
    g_dbus_method_invocation_return_value(invocation, g_variant_new("(u)", self->next_++));
  } else {
    guint32 cookie;
    g_variant_get(args, "(u)", &cookie);
    self->calls.push_back("UnInhibit " + std::to_string(cookie));
    g_dbus_method_invocation_return_value(invocation, nullptr);
  }
}

}  // namespace tw::gtktest
