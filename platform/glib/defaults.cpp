#include <glib.h>

#include "platform/glib/own.h"
#include "platform/glib/shell.h"
#include "platform/glib/state.h"

namespace tw::glib {

std::optional<std::string> KeyFileDefaults::text(const std::string& key) {
  auto file = own(g_key_file_new());
  if (!g_key_file_load_from_file(file.get(), defaultsPath().c_str(), G_KEY_FILE_NONE, nullptr))
    return {};
  auto value = own(g_key_file_get_string(file.get(), "Defaults", key.c_str(), nullptr));
  if (!value) return {};
  return std::string(value.get());
}

std::string defaultsPath() {
  auto path = own(g_build_filename(g_get_user_config_dir(), "Tiltwick", "defaults.ini", nullptr));
  return path.get();
}

}  // namespace tw::glib
