/*
 * Reads and writes whole text files and checks whether paths exist, giving a failed read or write
 * back as a Failure.
 */
#include "platform/gtk/files.h"

#include <glib.h>

namespace tw::gtk {

namespace {

Failure failure(GError* error) {
  // The text is copied out first because freeing the error frees its message too.
  std::string text = error->message;
  g_error_free(error);
  return Failure(std::move(text));
}

}  // namespace

bool LocalFiles::exists(const std::filesystem::path& location) {
  // Links are not followed, so a link whose target is gone still counts as existing; a lookup that
  // fails counts as absent.
  std::error_code ec;
  return std::filesystem::symlink_status(location, ec).type() != std::filesystem::file_type::not_found &&
         !ec;
}

Result<std::string> LocalFiles::read(const std::filesystem::path& file) {
  gchar* data = nullptr;
  gsize length = 0;
  GError* error = nullptr;
  if (!g_file_get_contents(file.c_str(), &data, &length, &error)) return failure(error);
  std::string text(data, length);
  g_free(data);
  // Checked by length, so a zero byte inside the text fails as well.
  if (!g_utf8_validate_len(text.data(), text.size(), nullptr))
    return Failure("The file “" + file.filename().string() + "” is not valid UTF-8 text.");
  return text;
}

Result<void> LocalFiles::write(const std::filesystem::path& file, const std::string& text) {
  GError* error = nullptr;
  // Consistent mode means a crash leaves the old text or the new, not a mixture.
  if (!g_file_set_contents_full(file.c_str(), text.data(), static_cast<gssize>(text.size()),
                                G_FILE_SET_CONTENTS_CONSISTENT, 0666, &error))
    return failure(error);
  return {};
}

}  // namespace tw::gtk
