#include <glib.h>

#include <memory>

#include "platform/glib/shell.h"
#include "platform/glib/state.h"

namespace tw::glib {

std::optional<std::string> KeyFileDefaults::text(const std::string& key) {
  std::unique_ptr<GKeyFile, decltype(&g_key_file_free)> file(g_key_file_new(), g_key_file_free);
  if (!g_key_file_load_from_file(file.get(), defaultsPath().c_str(), G_KEY_FILE_NONE, nullptr))
    return {};
  std::unique_ptr<gchar, decltype(&g_free)> value(
      g_key_file_get_string(file.get(), "Defaults", key.c_str(), nullptr), g_free);
  if (!value) return {};
  return std::string(value.get());
}

std::string defaultsPath() {
  std::unique_ptr<gchar, decltype(&g_free)> path(
      g_build_filename(g_get_user_config_dir(), "Tiltwick", "defaults.ini", nullptr), g_free);
  return path.get();
}

}  // namespace tw::glib
