#include "platform/glib/files.h"

#include <fcntl.h>
#include <gio/gio.h>
#include <glib/gstdio.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <utility>

#include "platform/glib/own.h"
#include "platform/text.h"

namespace tw::glib {

namespace fs = std::filesystem;

namespace {

// The file's name, or the whole path where the name alone says nothing ("", ".", "..").
std::string quoted(const fs::path& p) {
  auto name = p.filename();
  if (name.empty() || name == "." || name == "..") name = p;
  return "“" + shortened(name.string()) + "”";
}

Failure failure(const Own<GError>& error) { return Failure(error->message); }

// GLib counts a NUL as invalid, but it is a character like any other in a page's text. Tables
// are mostly ASCII, which is skipped 128 bytes at a time in vector registers, then eight; GLib
// checks the runs of other bytes between, and no character spans an ASCII byte.
bool validUtf8(std::string_view text) {
  using Words = std::uint64_t __attribute__((vector_size(16)));
  constexpr std::size_t block = 8 * sizeof(Words);
  constexpr std::uint64_t high = 0x8080808080808080ull;
  const char* p = text.data();
  const char* end = p + text.size();
  auto ascii = [](char c) { return static_cast<unsigned char>(c) < 0x80; };
  auto plain = [](const char* at) {
    auto load = [at](int i) {
      Words w;
      std::memcpy(&w, at + i * sizeof w, sizeof w);
      return w;
    };
    Words any = (load(0) | load(1)) | (load(2) | load(3)) | (load(4) | load(5)) | (load(6) | load(7));
    return !((any[0] | any[1]) & high);
  };
  while (p < end) {
    while (std::size_t(end - p) >= block && plain(p)) p += block;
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

Failure failure(const std::string& what, const fs::path& p, const std::string& why) {
  return Failure(what + " " + quoted(p) + ": " + why);
}

std::error_code lastError() { return std::error_code(errno, std::generic_category()); }

std::string tooLarge(std::uintmax_t most) {
  return "it is larger than " + std::to_string(most >> 20) + " MiB";
}

// An open file descriptor, closed with its owner.
class Fd {
 public:
  explicit Fd(int fd) : fd_(fd) {}
  Fd(Fd&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
  ~Fd() {
    if (fd_ >= 0) ::close(fd_);
  }
  int get() const { return fd_; }
  // Closes now, for the error a close can report.
  std::error_code close() {
    if (::close(std::exchange(fd_, -1)) != 0) return lastError();
    return {};
  }

 private:
  int fd_;
};

// Only regular files are opened, so a pipe or a device is never waited on (or set off by being
// opened); the type is checked again on what was opened, in case the entry changed in between.
Result<Fd> openRegular(const fs::path& p, std::uintmax_t most) {
  struct stat st {};
  auto kind = [](const struct stat& s) -> std::string {
    if (S_ISDIR(s.st_mode)) return "it is a folder";
    if (!S_ISREG(s.st_mode)) return "it is not a regular file";
    return {};
  };
  if (stat(p.c_str(), &st) != 0) return Failure(lastError().message());
  if (auto why = kind(st); !why.empty()) return Failure(why);
  Fd fd(open(p.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  if (fd.get() < 0) return Failure(lastError().message());
  if (fstat(fd.get(), &st) != 0) return Failure(lastError().message());
  if (auto why = kind(st); !why.empty()) return Failure(why);
  if (std::uintmax_t(st.st_size) > most) return Failure(tooLarge(most));
  return fd;
}

// Reads to the end, whatever the size told: files like those in /proc say 0 and still hold text.
// Past `most` bytes it stops with file_too_large.
template <class Sink>
std::error_code drain(int fd, std::uintmax_t most, Sink sink) {
  char buffer[1 << 16];
  std::uintmax_t total = 0;
  while (true) {
    ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return lastError();
    if (n == 0) return {};
    total += std::uintmax_t(n);
    if (total > most) return std::make_error_code(std::errc::file_too_large);
    if (auto ec = sink(buffer, std::size_t(n))) return ec;
  }
}

// The same straight into the text, with no buffer between: room for the size fstat tells and a
// byte more, so a regular file takes one read and the one that finds its end.
std::error_code drainInto(int fd, std::uintmax_t most, std::string& text) {
  struct stat st {};
  std::size_t room = fstat(fd, &st) == 0 ? std::size_t(st.st_size) + 1 : 0;
  std::size_t got = 0;
  while (true) {
    if (got == room) room = std::max<std::size_t>(room * 2, 1 << 16);
    std::error_code ec;
    ssize_t n = 0;
    text.resize_and_overwrite(room, [&](char* data, std::size_t) {
      do n = ::read(fd, data + got, room - got);
      while (n < 0 && errno == EINTR);
      if (n < 0) ec = lastError();
      else got += std::size_t(n);
      return got;
    });
    if (ec || n == 0) return ec;
    if (got > most) return std::make_error_code(std::errc::file_too_large);
  }
}

std::error_code writeAll(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    ssize_t n = ::write(fd, data, size);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return lastError();
    data += n;
    size -= std::size_t(n);
  }
  return {};
}

// Writes in progress go to a short hidden name of their own beside the target, so that even a
// name of the longest legal length can be written, "list" never shows one, and the sweep at
// start-up knows what it may delete.
constexpr std::string_view kTemporary = ".tiltwick-";
constexpr auto kStale = std::chrono::minutes(10);

struct Temporary {
  fs::path path;
  Fd fd;
};

Result<Temporary> temporary(const fs::path& target) {
  auto folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
  std::string name = (folder / (std::string(kTemporary) + "XXXXXX")).string();
  Fd fd(g_mkstemp_full(name.data(), O_RDWR | O_CLOEXEC, 0666));
  if (fd.get() < 0) return Failure(lastError().message());
  return Temporary{name, std::move(fd)};
}

// Closes the temporary file and gives it the target's name, or deletes it.
std::error_code finish(Temporary& temp, std::error_code ec, bool sync,
                       const std::function<std::error_code()>& rename) {
  if (!ec && sync && fsync(temp.fd.get()) != 0) ec = lastError();
  if (auto closed = temp.fd.close(); closed && !ec) ec = closed;
  if (!ec) ec = rename();
  if (ec) unlink(temp.path.c_str());
  return ec;
}

// RENAME_NOREPLACE closes the gap between looking for the target and taking its name; where the
// file system lacks it, a hard link takes the name as surely.
std::error_code renameNoReplace(const fs::path& from, const fs::path& to) {
  if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return {};
  auto ec = lastError();
  if (ec != std::errc::invalid_argument) return ec;
  if (link(from.c_str(), to.c_str()) == 0) {
    unlink(from.c_str());
    return {};
  }
  ec = lastError();
  if (ec != std::errc::operation_not_permitted && ec != std::errc::operation_not_supported) return ec;
  std::error_code ignored;
  bool free = fs::symlink_status(to, ignored).type() == fs::file_type::not_found;
  if (free && std::rename(from.c_str(), to.c_str()) == 0) return {};
  return free ? lastError() : std::make_error_code(std::errc::file_exists);
}

std::error_code renameReplace(const fs::path& from, const fs::path& to) {
  if (std::rename(from.c_str(), to.c_str()) == 0) return {};
  return lastError();
}

// The file arrives under a temporary name and takes the target's name only when it is whole, so
// a copy that a crash cuts short is never taken for a table.
Result<void> copyRegular(const fs::path& from, const fs::path& to, std::uintmax_t most,
                         const std::string& what) {
  auto source = openRegular(from, most);
  if (!source) return failure(what, from, source.error());
  auto temp = temporary(to);
  if (!temp) return failure(what, from, temp.error());
  auto ec = drain(source->get(), most, [&](const char* data, std::size_t size) {
    return writeAll(temp->fd.get(), data, size);
  });
  ec = finish(*temp, ec, false, [&] { return renameNoReplace(temp->path, to); });
  if (ec == std::errc::file_too_large) return failure(what, from, tooLarge(most));
  if (ec) return failure(what, from, ec);
  return {};
}

// A relative link to a file that, made again at `to`, would lead elsewhere or nowhere.
bool leadsElsewhere(const fs::path& from, const fs::path& to, const fs::path& target) {
  std::error_code ec;
  if (!target.is_relative() || !fs::is_regular_file(from, ec)) return false;
  return !fs::equivalent(from, to.parent_path() / target, ec);
}

// One entry of a folder being copied: links as links (or, where a link would no longer lead to
// its file, the file's bytes), folders with what can be copied of their contents, regular files
// by their bytes; anything else fails and is left out by the caller.
Result<void> copyEntry(const fs::path& from, const fs::path& to) {
  std::error_code ec;
  auto kind = fs::symlink_status(from, ec).type();
  if (ec) return failure("Could not copy", from, ec);
  if (kind == fs::file_type::symlink) {
    auto target = fs::read_symlink(from, ec);
    if (!ec && leadsElsewhere(from, to, target)) return copyRegular(from, to, UINTMAX_MAX, "Could not copy");
    if (!ec) fs::create_symlink(target, to, ec);
  } else if (kind == fs::file_type::directory) {
    if (!fs::create_directory(to, ec) && !ec) ec = std::make_error_code(std::errc::file_exists);
    if (ec) return failure("Could not copy", from, ec);
    std::error_code listing;
    for (fs::directory_iterator it(from, listing), end; !listing && it != end; it.increment(listing))
      (void)copyEntry(it->path(), to / it->path().filename());
  } else if (kind == fs::file_type::regular) {
    return copyRegular(from, to, UINTMAX_MAX, "Could not copy");
  } else {
    return failure("Could not copy", from, "it is not a regular file");
  }
  if (ec) return failure("Could not copy", from, ec);
  return {};
}

bool temporaryName(const fs::path& entry) {
  auto name = entry.filename().string();
  return name.size() == kTemporary.size() + 6 && name.starts_with(kTemporary);
}

}  // namespace

fs::path LocalFiles::home() { return g_get_home_dir(); }

fs::path LocalFiles::dataHome() { return g_get_user_data_dir(); }

bool LocalFiles::exists(const fs::path& location) {
  std::error_code ec;
  return fs::symlink_status(location, ec).type() != fs::file_type::not_found && !ec;
}

bool LocalFiles::isFile(const fs::path& location) {
  std::error_code ec;
  return fs::is_regular_file(location, ec);
}

// The kernel's own bound on a chain of links.
constexpr int kMostLinks = 40;

// Where a chain of links ends when it ends at nothing: the file the player's link means, not
// written yet.
std::optional<fs::path> danglingEnd(fs::path at) {
  std::error_code ec;
  for (int hop = 0; hop < kMostLinks && fs::is_symlink(at, ec); ++hop) {
    auto next = fs::read_symlink(at, ec);
    if (ec) return std::nullopt;
    at = next.is_absolute() ? next : at.parent_path() / next;
  }
  if (fs::exists(fs::symlink_status(at, ec))) return std::nullopt;
  return fs::weakly_canonical(at, ec);
}

fs::path LocalFiles::resolved(const fs::path& location) {
  std::error_code ec;
  if (!fs::is_symlink(location, ec)) return location;
  auto target = fs::canonical(location, ec);
  if (!ec) return fs::is_regular_file(target, ec) ? target : location;
  return danglingEnd(location).value_or(location);
}

Result<void> LocalFiles::copy(const fs::path& from, const fs::path& to) {
  if (exists(to)) return failure("Could not copy", from, std::make_error_code(std::errc::file_exists));
  return copyEntry(from, to);
}

Result<void> LocalFiles::copyFile(const fs::path& from, const fs::path& to, std::uintmax_t most) {
  return copyRegular(from, to, most, "Could not import");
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

Result<void> LocalFiles::link(const fs::path& file, const fs::path& to) {
  if (::link(file.c_str(), to.c_str()) == 0) return {};
  auto ec = lastError();
  bool unlinkable = ec == std::errc::operation_not_permitted || ec == std::errc::operation_not_supported ||
                    ec == std::errc::cross_device_link || ec == std::errc::too_many_links;
  if (!unlinkable) return failure("Could not keep", file, ec);
  return copyRegular(file, to, UINTMAX_MAX, "Could not keep");
}

Result<void> LocalFiles::move(const fs::path& from, const fs::path& to) {
  if (auto ec = renameNoReplace(from, to)) return failure("Could not move", from, ec);
  return {};
}

namespace {

bool isFolder(const fs::path& location) {
  std::error_code ec;
  return fs::symlink_status(location, ec).type() == fs::file_type::directory;
}

}  // namespace

Result<void> LocalFiles::trash(const fs::path& location) {
  if (isFolder(location)) return failure("Could not move to the Trash", location, "it is a folder");
  auto file = own(g_file_new_for_path(location.c_str()));
  Own<GError> error;
  if (!g_file_trash(file.get(), nullptr, out(error))) return failure(error);
  return {};
}

Result<void> LocalFiles::remove(const fs::path& location) {
  std::error_code ec;
  if (isFolder(location)) return failure("Could not delete", location, "it is a folder");
  if (!exists(location)) ec = std::make_error_code(std::errc::no_such_file_or_directory);
  else fs::remove(location, ec);
  if (ec) return failure("Could not delete", location, ec);
  return {};
}

Result<std::string> LocalFiles::read(const fs::path& file, std::uintmax_t most) {
  auto fd = openRegular(file, most);
  if (!fd) return failure("Could not read", file, fd.error());
  std::string text;
  auto ec = drainInto(fd->get(), most, text);
  if (ec == std::errc::file_too_large) return failure("Could not read", file, tooLarge(most));
  if (ec) return failure("Could not read", file, ec);
  if (!validUtf8(text))
    return Failure("The file " + quoted(file) + " is not valid UTF-8 text.");
  return text;
}

namespace {

// The permissions of the regular file a write replaces, so that a private file stays private.
std::optional<mode_t> permissions(const fs::path& file) {
  struct stat st {};
  if (stat(file.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
  return st.st_mode & 07777;
}

Result<void> put(const fs::path& file, std::string_view text, std::optional<mode_t> mode,
                 std::error_code (*rename)(const fs::path&, const fs::path&)) {
  auto temp = temporary(file);
  if (!temp) return failure("Could not write", file, temp.error());
  auto ec = writeAll(temp->fd.get(), text.data(), text.size());
  if (!ec && mode && fchmod(temp->fd.get(), *mode) != 0) ec = lastError();
  ec = finish(*temp, ec, mode.has_value(), [&] { return rename(temp->path, file); });
  if (ec) return failure("Could not write", file, ec);
  return {};
}

}  // namespace

// As with GLib's consistent writes, an existing file is synced before it is replaced, so a crash
// leaves the old text or the new, never an empty file.
Result<void> LocalFiles::write(const fs::path& file, std::string_view text) {
  return put(file, text, permissions(file), renameReplace);
}

bool LocalFiles::same(const fs::path& a, const fs::path& b) {
  constexpr auto any = std::numeric_limits<std::uintmax_t>::max();
  auto one = openRegular(a, any), other = openRegular(b, any);
  if (!one || !other) return false;
  struct stat sa {}, sb {};
  if (fstat(one->get(), &sa) != 0 || fstat(other->get(), &sb) != 0) return false;
  if (sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino) return true;
  if (sa.st_size != sb.st_size) return false;
  constexpr std::size_t piece = 64 << 10;
  auto bufA = std::make_unique<char[]>(piece), bufB = std::make_unique<char[]>(piece);
  for (;;) {
    auto got = ::read(one->get(), bufA.get(), piece);
    if (got < 0) return false;
    if (got == 0) return ::read(other->get(), bufB.get(), 1) == 0;
    for (ssize_t have = 0; have < got;) {
      auto more = ::read(other->get(), bufB.get() + have, got - have);
      if (more <= 0) return false;
      have += more;
    }
    if (std::memcmp(bufA.get(), bufB.get(), got) != 0) return false;
  }
}

Result<void> LocalFiles::create(const fs::path& file, std::string_view text) {
  return put(file, text, std::nullopt, renameNoReplace);
}

void LocalFiles::sweep(const fs::path& folder) {
  std::error_code ec;
  auto now = fs::file_time_type::clock::now();
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code each;
    if (!temporaryName(it->path()) || !it->is_regular_file(each)) continue;
    auto written = it->last_write_time(each);
    if (!each && now - written > kStale) fs::remove(it->path(), each);
  }
}

}  // namespace tw::glib
