/*
 * Shows a folder by trying one way after another: ShowFolders on the session's file manager, then
 * the default program for the folder's URI, then the unshown_ callback. The D-Bus call does not
 * block, so show() returns before its outcome is known, and the later steps may run from the
 * reply's callback. Without an application or a bus connection, the default program is tried at
 * once.
 */
#include "platform/glib/workspace.h"

#include <gio/gio.h>

#include <memory>
#include <utility>

#include "platform/glib/own.h"

namespace tw::glib {

namespace {

// What a call in flight needs when it ends.
struct Asked {
  FileManager* manager;
  std::filesystem::path folder;
  Own<gchar> uri;
};

}  // namespace

// The program that opens folders by default; starting it waits for no more than the spawn.
void FileManager::launch(const std::filesystem::path& folder, const char* uri) {
  // An empty std::function throws when called, so it is tested first.
  if (!g_app_info_launch_default_for_uri(uri, nullptr, nullptr) && unshown_) unshown_(folder);
}

void FileManager::show(const std::filesystem::path& folder) {
  auto uri = own(g_filename_to_uri(folder.c_str(), nullptr, nullptr));
  // A relative path has no file URI, so it ends here and is reported as unshown.
  if (!uri) {
    if (unshown_) unshown_(folder);
    return;
  }
  auto* app = g_application_get_default();
  auto* bus = app ? g_application_get_dbus_connection(app) : nullptr;
  if (!bus) return launch(folder, uri.get());
  // Points at the text itself, which stays where it is when its owner moves into Asked below,
  // whichever argument is evaluated first.
  const gchar* uris[] = {uri.get(), nullptr};
  g_dbus_connection_call(
      bus, "org.freedesktop.FileManager1", "/org/freedesktop/FileManager1",
      "org.freedesktop.FileManager1", "ShowFolders", g_variant_new("(^ass)", uris, ""), nullptr,
      G_DBUS_CALL_FLAGS_NONE, -1, nullptr,
      [](GObject* source, GAsyncResult* result, gpointer data) {
        // Owned from here on, so it is freed whether or not the call succeeded.
        std::unique_ptr<Asked> asked(static_cast<Asked*>(data));
        auto reply = own(g_dbus_connection_call_finish(G_DBUS_CONNECTION(source), result, nullptr));
        if (!reply) asked->manager->launch(asked->folder, asked->uri.get());
      },
      new Asked{this, folder, std::move(uri)});
}

void FileManager::whenUnshown(std::function<void(const std::filesystem::path&)> unshown) {
  unshown_ = std::move(unshown);
}

}  // namespace tw::glib
