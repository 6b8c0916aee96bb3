#include "platform/glib/workspace.h"

#include <gio/gio.h>

#include "platform/glib/own.h"

namespace tw::glib {

namespace {

void launch(const char* uri) { g_app_info_launch_default_for_uri(uri, nullptr, nullptr); }

}  // namespace

void FileManager::show(const std::filesystem::path& folder) {
  auto uri = own(g_filename_to_uri(folder.c_str(), nullptr, nullptr));
  if (!uri) return;
  auto* app = g_application_get_default();
  auto* bus = app ? g_application_get_dbus_connection(app) : nullptr;
  if (!bus) return launch(uri.get());
  const gchar* uris[] = {uri.get(), nullptr};
  g_dbus_connection_call(
      bus, "org.freedesktop.FileManager1", "/org/freedesktop/FileManager1",
      "org.freedesktop.FileManager1", "ShowFolders", g_variant_new("(^ass)", uris, ""), nullptr,
      G_DBUS_CALL_FLAGS_NONE, -1, nullptr,
      [](GObject* source, GAsyncResult* result, gpointer data) {
        auto uri = own(static_cast<gchar*>(data));
        auto reply = own(g_dbus_connection_call_finish(G_DBUS_CONNECTION(source), result, nullptr));
        if (!reply) launch(uri.get());
      },
      uri.release());
}

}  // namespace tw::glib
