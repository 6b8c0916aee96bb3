#include "platform/glib/files.h"

#include <fcntl.h>
#include <gio/gio.h>
#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <memory>

#include "platform/glib/own.h"

namespace tw::glib {

namespace fs = std::filesystem;

namespace {

std::string quoted(const fs::path& p) { return "“" + p.filename().string() + "”"; }

Failure failure(const Own<GError>& error) { return Failure(error->message); }

// GLib counts a NUL as invalid, but it is a character like any other in a page's text. Tables
// are mostly ASCII, which is skipped 32 bytes at a time, then eight; GLib checks the runs of other
// bytes between, and no character spans an ASCII byte.
bool validUtf8(std::string_view text) {
  constexpr std::uint64_t high = 0x8080808080808080ull;
  const char* p = text.data();
  const char* end = p + text.size();
  auto ascii = [](char c) { return static_cast<unsigned char>(c) < 0x80; };
  auto plain = [&](std::uint64_t (&words)[4]) {
    std::memcpy(words, p, sizeof words);
    return !((words[0] | words[1] | words[2] | words[3]) & high);
  };
  while (p < end) {
    for (std::uint64_t words[4]; end - p >= 32 && plain(words);) p += 32;
    for (std::uint64_t word; end - p >= 8 && (std::memcpy(&word, p, 8), !(word & high));) p += 8;
    while (p < end && ascii(*p)) ++p;
    const char* run = p;
    while (p < end && !ascii(*p)) ++p;
    if (p > run && !g_utf8_validate_len(run, p - run, nullptr)) return false;
  }
  return true;
}

Failure failure(const std::string& what, const fs::path& p, const std::error_code& ec) {
  return Failure(what + " " + quoted(p) + ": " + ec.message());
}

std::error_code lastError() { return std::error_code(errno, std::generic_category()); }

// RENAME_NOREPLACE closes the gap between looking for the target and taking its name.
std::error_code renameNoReplace(const fs::path& from, const fs::path& to) {
  if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return {};
  auto ec = lastError();
  std::error_code ignored;
  bool free = fs::symlink_status(to, ignored).type() == fs::file_type::not_found;
  if (ec == std::errc::invalid_argument && free && std::rename(from.c_str(), to.c_str()) == 0) return {};
  return ec;
}

// The file arrives under a temporary name beside the target and takes the target's name only when
// it is whole, so a copy that a crash cuts short is never taken for a table.
Result<void> copyFile(const fs::path& from, const fs::path& to) {
  std::string name = to.string() + ".XXXXXX";
  int fd = mkstemp(name.data());
  if (fd < 0) return failure("Could not copy", from, lastError());
  close(fd);
  fs::path temp = name;
  std::error_code ec;
  fs::copy_file(from, temp, fs::copy_options::overwrite_existing, ec);
  if (!ec) ec = renameNoReplace(temp, to);
  if (!ec) return {};
  std::error_code ignored;
  fs::remove(temp, ignored);
  return failure("Could not copy", from, ec);
}

}  // namespace

fs::path LocalFiles::home() { return g_get_home_dir(); }

fs::path LocalFiles::dataHome() { return g_get_user_data_dir(); }

bool LocalFiles::exists(const fs::path& location) {
  std::error_code ec;
  return fs::symlink_status(location, ec).type() != fs::file_type::not_found && !ec;
}

Result<void> LocalFiles::copy(const fs::path& from, const fs::path& to) {
  std::error_code ec;
  if (exists(to)) return failure("Could not copy", from, std::make_error_code(std::errc::file_exists));
  if (fs::is_regular_file(from, ec)) return copyFile(from, to);
  fs::copy(from, to, fs::copy_options::recursive, ec);
  if (ec) return failure("Could not copy", from, ec);
  return {};
}

Result<void> LocalFiles::createFolders(const fs::path& folder) {
  std::error_code ec;
  fs::create_directories(folder, ec);
  if (!ec && !fs::is_directory(folder, ec))
    ec = std::make_error_code(std::errc::file_exists);
  if (ec) return failure("Could not create the folder", folder, ec);
  return {};
}

Result<std::vector<fs::path>> LocalFiles::list(const fs::path& folder) {
  std::error_code ec;
  std::vector<fs::path> entries;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
    entries.push_back(it->path());
  if (ec) return failure("Could not list the folder", folder, ec);
  return entries;
}

Result<void> LocalFiles::move(const fs::path& from, const fs::path& to) {
  if (auto ec = renameNoReplace(from, to)) return failure("Could not move", from, ec);
  return {};
}

Result<void> LocalFiles::trash(const fs::path& location) {
  auto file = own(g_file_new_for_path(location.c_str()));
  Own<GError> error;
  if (!g_file_trash(file.get(), nullptr, out(error))) return failure(error);
  return {};
}

Result<void> LocalFiles::remove(const fs::path& location) {
  std::error_code ec;
  if (!exists(location)) ec = std::make_error_code(std::errc::no_such_file_or_directory);
  else fs::remove_all(location, ec);
  if (ec) return failure("Could not delete", location, ec);
  return {};
}

Result<std::string> LocalFiles::read(const fs::path& file) {
  Own<gchar> data;
  gsize length = 0;
  Own<GError> error;
  if (!g_file_get_contents(file.c_str(), out(data), &length, out(error))) return failure(error);
  std::string text(data.get(), length);
  if (!validUtf8(text))
    return Failure("The file " + quoted(file) + " is not valid UTF-8 text.");
  return text;
}

Result<void> LocalFiles::write(const fs::path& file, std::string_view text) {
  Own<GError> error;
  if (!g_file_set_contents_full(file.c_str(), text.data(), static_cast<gssize>(text.size()),
                                G_FILE_SET_CONTENTS_CONSISTENT, 0666, out(error)))
    return failure(error);
  return {};
}

}  // namespace tw::glib
