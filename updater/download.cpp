/*
 * Carries one download from network pieces to a named file, with a single Check holding the state
 * throughout. download() creates the temporary file and gives fetch two callbacks: one appends
 * each piece, the other moves the Check into a GTask once fetching ends. On a pool thread verify
 * compares size and signature and has place link the final name, then checked reports through
 * done. The Check has one user at a time, so it needs no lock, and destroying it closes the
 * temporary file.
 */
#include "updater/download.h"

#include <fcntl.h>
#include <gio/gio.h>
#include <glib/gstdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>

#include "platform/glib/handover.h"
#include "platform/glib/own.h"
#include "updater/fetch.h"
#include "updater/signature.h"

namespace tw::updates {

namespace {

// The download as it arrives: a hidden file in the folder, written piece by piece so that no
// download is held in memory, and removed unless it is checked and given its name.
struct Part {
  std::filesystem::path path;
  int fd = -1;
  std::uint64_t size = 0;
  std::string failure;  // why a write failed, if one did
  bool kept = false;

  ~Part() {
    if (fd >= 0) close(fd);
    // An empty path means no file was created. Unlinking takes away only the hidden name, so a
    // file that place has linked lives on under its other name.
    if (!path.empty() && !kept) g_unlink(path.c_str());
  }

  void write(std::string_view piece) {
    // Counts bytes received, not bytes written: it goes on growing after a write has failed, so
    // failure has to be looked at separately.
    size += piece.size();
    while (failure.empty() && !piece.empty()) {
      auto n = ::write(fd, piece.data(), piece.size());
      if (n < 0 && errno == EINTR) continue;
      // A write of 0 bytes counts as a full disk, since retrying it could loop forever. A short
      // write just goes round again with the rest.
      if (n <= 0) failure = std::strerror(n < 0 ? errno : ENOSPC);
      else piece.remove_prefix(std::size_t(n));
    }
  }
};

// The work for the pool's thread, and what it found.
struct Check {
  Part part;
  std::string signature, key;
  std::filesystem::path folder;
  std::string name;
  Result<std::filesystem::path> saved = Failure("");
  std::move_only_function<void(Result<std::filesystem::path>)> done;
};

// Where a name's extension starts: its last one, with ".tar" before a compressor's.
std::size_t extension(const std::string& name) {
  auto dot = name.rfind('.');
  if (dot == name.npos || dot == 0) return name.size();
  auto tar = name.rfind(".tar.", dot);
  // For "tw.tar.gz" dot is 6 and tar is 2, and 2 + 4 == 6, so the extension is ".tar.gz" and a
  // second copy becomes "tw (2).tar.gz".
  return tar != name.npos && tar > 0 && tar + 4 == dot ? tar : dot;
}

// Gives the checked file the first free name: a hard link fails rather than replace a file that
// appeared meanwhile.
Result<std::filesystem::path> place(Check& c) {
  // The temporary file was created with mode 0600. A hard link shares its inode, so the mode set
  // here is also that of the final name.
  fchmod(c.part.fd, 0644);
  auto at = extension(c.name);
  auto stem = c.name.substr(0, at), rest = c.name.substr(at);
  for (int n = 1; n < 1000; ++n) {
    auto path = c.folder / (n == 1 ? c.name : stem + " (" + std::to_string(n) + ")" + rest);
    if (link(c.part.path.c_str(), path.c_str()) == 0) return path;
    if (errno != EEXIST)
      return Failure("The download could not be saved: " + std::string(std::strerror(errno)) + ".");
  }
  return Failure("The download could not be saved: the Downloads folder has no free name for it.");
}

// Checked from the file as written, mapped rather than read into memory.
void verify(GTask* task, gpointer, gpointer data, GCancellable* cancellable) {
  auto& c = *static_cast<Check*>(data);
  glib::takeOver(&c);
  glib::Own<GError> error;
  // Mapping starts at the file's beginning whatever the write position, so the descriptor needs no
  // rewinding.
  auto mapped = glib::own(g_mapped_file_new_from_fd(c.part.fd, FALSE, glib::out(error)));
  std::string_view body;
  if (mapped) body = {g_mapped_file_get_contents(mapped.get()), g_mapped_file_get_length(mapped.get())};
  if (!mapped) {
    c.saved = Failure("The download could not be read back: " + std::string(error->message) + ".");
  } else if (body.size() != c.part.size || !signedBy(body, c.signature, c.key)) {
    c.saved = Failure("The download is not signed by Tiltwick's publisher, so it was thrown away.");
  } else if (g_cancellable_is_cancelled(cancellable)) {
    c.saved = Failure("The download was cancelled.");  // never reported: the caller is gone or gave up
  } else {
    c.saved = place(c);
  }
  glib::handOver(&c);
  // TRUE only says that the work ended; success or failure travels in saved.
  g_task_return_boolean(task, TRUE);
}

void checked(GObject*, GAsyncResult* result, gpointer) {
  auto* c = static_cast<Check*>(g_task_get_task_data(G_TASK(result)));
  glib::takeOver(c);
  if (!g_task_had_error(G_TASK(result)) && !g_cancellable_is_cancelled(g_task_get_cancellable(G_TASK(result))))
    c->done(std::move(c->saved));
}

}  // namespace

std::string fileName(const std::string& location) {
  auto uri = glib::own(g_uri_parse(location.c_str(), G_URI_FLAGS_NONE, nullptr));
  std::string path = uri ? g_uri_get_path(uri.get()) : "";
  auto name = path.substr(path.find_last_of('/') + 1);
  // A malformed escape, or one standing for a slash, gives null here, which leaves the name empty
  // and leads to the fallback.
  auto unescaped = glib::own(g_uri_unescape_string(name.c_str(), "/"));
  name = unescaped ? unescaped.get() : "";
  // Control characters would only garble the name in the file manager and in messages.
  std::erase_if(name, [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7f; });
  // Refusing a leading dot also rules out "." and "..". Under 200 bytes, there is room for a
  // suffix such as " (999)" within the usual limit of 255.
  bool safe = !name.empty() && name.front() != '.' && name.size() < 200 &&
              g_utf8_validate(name.c_str(), -1, nullptr) &&
              name.find_first_of(std::string("\\\0", 2)) == name.npos;
  return safe ? name : "Tiltwick update";
}

bool downloadable(const Enclosure& file, const std::string& key) {
  return !file.signature.empty() && !key.empty() && file.length > 0 && file.length <= kLargestDownload;
}

void download(SoupSession* session, const Enclosure& file, const std::string& key,
              const std::filesystem::path& folder, GCancellable* cancellable, Queue& queue,
              unsigned seconds, unsigned stall,
              std::move_only_function<void(std::uint64_t, std::uint64_t)> progress,
              std::move_only_function<void(Result<std::filesystem::path>)> done) {
  if (file.length == 0) return done(Failure("The feed gives no size for the download, so it cannot be checked."));
  if (file.length > kLargestDownload) return done(Failure("The download is larger than 512 MiB, too large for an update."));
  // Both callbacks share this holder. The final one empties it, so no piece may arrive after that.
  auto check = std::make_shared<std::unique_ptr<Check>>(std::make_unique<Check>());
  auto& c = **check;
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  // The temporary file sits in the destination folder because a hard link cannot cross file
  // systems.
  auto pattern = (folder / ".tiltwick-download-XXXXXX").string();
  c.part.fd = g_mkstemp_full(pattern.data(), O_RDWR | O_CLOEXEC, 0600);
  if (c.part.fd < 0)
    return done(Failure("The download could not be saved in " + folder.string() + ": " +
                          std::strerror(errno) + "."));
  // g_mkstemp_full has filled in the X's in place. The path is set only after success, so a failed
  // creation leaves nothing to unlink.
  c.part.path = pattern;
  c.signature = file.signature;
  c.key = key;
  c.folder = folder;
  c.name = fileName(file.url);
  // Moved only now, because the early returns above still call done.
  c.done = std::move(done);
  auto total = file.length;
  Limits limits{std::size_t(total), seconds, "The download", stall};
  auto own = glib::ref(cancellable);
  fetch(session, file.url, cancellable, queue, limits,
        [check, total, progress = std::move(progress)](std::string_view piece) mutable {
          (*check)->part.write(piece);
          progress((*check)->part.size, total);
        },
        [check, total, own = std::move(own)](Result<void> fetched) {
          // Taking the Check out makes this call its owner, so each early return below also
          // discards the temporary file.
          auto c = std::move(*check);
          if (!fetched) return c->done(Failure(fetched.error()));
          if (!c->part.failure.empty())
            return c->done(Failure("The download could not be saved: " + c->part.failure + "."));
          if (c->part.size != total)
            return c->done(Failure("The download has " + std::to_string(c->part.size) +
                                   " bytes, not the " + std::to_string(total) + " the feed gives."));
          auto task = glib::own(g_task_new(nullptr, own.get(), checked, nullptr));
          glib::handOver(c.get());
          g_task_set_task_data(task.get(), c.release(), glib::drop<Check>);
          g_task_run_in_thread(task.get(), verify);
        });
}

}  // namespace tw::updates
