/*
 * Checks that GTK's prefer-dark setting follows the color scheme read from a desktop portal.
 * Portal owns the portal's bus name, answers reads with the scheme it was built with and emits
 * change signals on request, while an Appearance on the same connection turns them into the GTK
 * setting. Each test sets that setting first and then builds what it needs, a Portal before its
 * Appearance. Replies and signals arrive through the main loop, so the tests turn it until the
 * setting changes, or for a fixed time when nothing should. The setting belongs to the whole
 * process, hence the fixture that restores it.
 */
#include <gtest/gtest.h>

#include "gtk/env.h"
#include "platform/gtk/appearance.h"

namespace tw {
namespace {

constexpr const char* kInterface = R"(<node><interface name="org.freedesktop.portal.Settings">
  <method name="ReadOne"><arg type="s" direction="in"/><arg type="s" direction="in"/><arg type="v" direction="out"/></method>
  <method name="Read"><arg type="s" direction="in"/><arg type="s" direction="in"/><arg type="v" direction="out"/></method>
  <signal name="SettingChanged"><arg type="s"/><arg type="s"/><arg type="v"/></signal>
</interface></node>)";

// The desktop portal's settings on the tests' session bus, holding a color-scheme; an old one
// knows only Read, which wraps the value once more.
class Portal {
 public:
  Portal(guint32 scheme, bool old) : scheme_(scheme), old_(old) {
    gtktest::application();  // brings up the tests' session bus
    bus_ = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
    auto* info = g_dbus_node_info_new_for_xml(kInterface, nullptr);
    static const GDBusInterfaceVTable vtable{call, nullptr, nullptr, {}};
    object_ = g_dbus_connection_register_object(bus_, "/org/freedesktop/portal/desktop", info->interfaces[0], &vtable,
                                                this, nullptr, nullptr);
    // Registration took its own reference to the interface, so the parsed tree can be released
    // here.
    g_dbus_node_info_unref(info);
    bool owned = false;
    name_ = g_bus_own_name_on_connection(bus_, "org.freedesktop.portal.Desktop", G_BUS_NAME_OWNER_FLAGS_NONE,
                                         [](GDBusConnection*, const gchar*, gpointer done) { *static_cast<bool*>(done) = true; },
                                         nullptr, &owned, nullptr);
    // The callback writes to a local of this constructor, so returning before it has run would
    // leave it a dangling pointer. Waiting also means that a client made next finds the name
    // owned.
    gtktest::until([&] { return owned; });
  }
  ~Portal() {
    g_bus_unown_name(name_);
    g_dbus_connection_unregister_object(bus_, object_);
    g_object_unref(bus_);
  }

  GDBusConnection* bus() { return bus_; }

  // Broadcasts the signal without touching scheme_: a read made afterwards still answers the value
  // given to the constructor.
  void change(const char* space, const char* key, guint32 scheme) {
    g_dbus_connection_emit_signal(bus_, nullptr, "/org/freedesktop/portal/desktop", "org.freedesktop.portal.Settings",
                                  "SettingChanged", g_variant_new("(ssv)", space, key, g_variant_new_uint32(scheme)), nullptr);
  }

 private:
  // Runs from the main loop of the thread that registered the object. With scheme 1, ReadOne
  // answers a variant holding 1, and Read a variant holding a variant holding 1, so a client has
  // to unwrap once more after Read.
  static void call(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar* method, GVariant*,
                   GDBusMethodInvocation* invocation, gpointer data) {
    auto* self = static_cast<Portal*>(data);
    auto* value = g_variant_new_uint32(self->scheme_);
    // The old portal refuses ReadOne with the bus's unknown-method error, which leaves Read as the
    // only way to learn the scheme.
    if (g_str_equal(method, "ReadOne") && self->old_)
      return g_dbus_method_invocation_return_dbus_error(invocation, "org.freedesktop.DBus.Error.UnknownMethod", "no");
    if (g_str_equal(method, "Read")) value = g_variant_new_variant(value);
    g_dbus_method_invocation_return_value(invocation, g_variant_new("(v)", value));
  }

  guint32 scheme_;
  bool old_;
  GDBusConnection* bus_ = nullptr;
  guint object_ = 0, name_ = 0;
};

bool dark() {
  gboolean on = FALSE;
  g_object_get(gtk_settings_get_default(), "gtk-application-prefer-dark-theme", &on, nullptr);
  return on;
}

// Puts GTK's own setting back after each test, as it was; GTK is up first.
struct GtkAppearance : testing::Test {
  // The comma runs application() first, because gtk_settings_get_default() needs an open display;
  // the value kept is that of dark().
  gboolean before = (gtktest::application(), dark());
  ~GtkAppearance() override { g_object_set(gtk_settings_get_default(), "gtk-application-prefer-dark-theme", before, nullptr); }
};

TEST_F(GtkAppearance, FollowsTheDesktopsSchemeFromTheStartAndAsItChanges) {
  for (bool old : {false, true}) {
    // The first pass ends dark, so each pass goes back to light; otherwise the wait below would
    // succeed without any reply.
    g_object_set(gtk_settings_get_default(), "gtk-application-prefer-dark-theme", FALSE, nullptr);
    Portal portal(1, old);
    // Declared after the portal, so it is destroyed first, while the portal still holds its
    // reference to the bus.
    gtk::Appearance appearance(portal.bus());
    EXPECT_TRUE(gtktest::until(dark)) << (old ? "Read" : "ReadOne");
    portal.change("org.freedesktop.appearance", "color-scheme", 2);
    EXPECT_TRUE(gtktest::until([] { return !dark(); }));
    // Both signals carry 1, which would turn the setting dark if the namespace or the key were
    // ignored. No change is expected, so there is nothing to wait for but time.
    portal.change("org.gnome.desktop.interface", "color-scheme", 1);  // another setting
    portal.change("org.freedesktop.appearance", "contrast", 1);
    gtktest::settle();
    EXPECT_FALSE(dark());
    portal.change("org.freedesktop.appearance", "color-scheme", 1);
    EXPECT_TRUE(gtktest::until(dark));
  }
}

// "No preference" leaves the choice to GTK's own setting, as the user made it.
TEST_F(GtkAppearance, NoPreferenceKeepsGtksOwnSetting) {
  g_object_set(gtk_settings_get_default(), "gtk-application-prefer-dark-theme", TRUE, nullptr);
  Portal portal(0, false);
  gtk::Appearance appearance(portal.bus());
  // Going light first shows that 0 brings back the TRUE set at the start, and does not merely
  // leave the last scheme in place.
  portal.change("org.freedesktop.appearance", "color-scheme", 2);
  EXPECT_TRUE(gtktest::until([] { return !dark(); }));
  portal.change("org.freedesktop.appearance", "color-scheme", 0);
  EXPECT_TRUE(gtktest::until(dark));
}

TEST_F(GtkAppearance, WithoutABusOrAPortalNothingChanges) {
  g_object_set(gtk_settings_get_default(), "gtk-application-prefer-dark-theme", TRUE, nullptr);
  {
    gtk::Appearance none(nullptr);
    auto* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
    // No Portal exists in this test, so nothing owns the portal's name and the setting has to stay
    // dark.
    gtk::Appearance noPortal(bus);
    g_object_unref(bus);
    gtktest::settle();
    EXPECT_TRUE(dark());
  }
  gtktest::settle();  // a reply that comes after the Appearance went touches nothing
  EXPECT_TRUE(dark());
}

}  // namespace
}  // namespace tw
