/*
 * Loads and saves one key file in the user's state folder.
 */
#include "platform/glib/state.h"

#include <glib/gstdio.h>

namespace tw::glib {

namespace {

Own<gchar> folder() { return own(g_build_filename(g_get_user_state_dir(), "Tiltwick", nullptr)); }

Own<gchar> path() { return own(g_build_filename(folder().get(), "state.ini", nullptr)); }

}  // namespace

Own<GKeyFile> loadState() {
  auto file = own(g_key_file_new());
  // The result is not looked at: after a failed load the caller still gets a key file it can fill
  // and save.
  g_key_file_load_from_file(file.get(), path().get(), G_KEY_FILE_KEEP_COMMENTS, nullptr);
  return file;
}

void saveState(GKeyFile* file) {
  // Comes first, since saving does not create missing folders.
  g_mkdir_with_parents(folder().get(), 0700);
  g_key_file_save_to_file(file, path().get(), nullptr);
}

}  // namespace tw::glib
