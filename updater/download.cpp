#include "updater/download.h"

#include <gio/gio.h>

#include <memory>

#include "platform/glib/own.h"
#include "updater/fetch.h"
#include "updater/signature.h"

namespace tw::updates {

namespace {

// The work for the pool's thread, and what it found.
struct Check {
  std::string body, signature, key;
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
  return tar != name.npos && tar > 0 && tar + 4 == dot ? tar : dot;
}

// A name in the folder that nothing has yet: "t-2.0.tar.gz", then "t-2.0 (2).tar.gz" and so on,
// so that the number never reads as part of the version.
std::filesystem::path free(const std::filesystem::path& folder, const std::string& name) {
  auto at = extension(name);
  auto stem = name.substr(0, at), rest = name.substr(at);
  auto path = folder / name;
  std::error_code ec;
  for (int n = 2; std::filesystem::exists(path, ec) && n < 1000; ++n)
    path = folder / (stem + " (" + std::to_string(n) + ")" + rest);
  return path;
}

void verify(GTask* task, gpointer, gpointer data, GCancellable* cancellable) {
  auto& c = *static_cast<Check*>(data);
  if (!signedBy(c.body, c.signature, c.key)) {
    c.saved = Failure("The download is not signed by Tiltwick's publisher, so it was thrown away.");
  } else if (g_cancellable_is_cancelled(cancellable)) {
    c.saved = Failure("The download was cancelled.");  // never reported: the caller is gone or gave up
  } else {
    std::error_code ec;
    std::filesystem::create_directories(c.folder, ec);
    auto path = free(c.folder, c.name);
    glib::Own<GError> error;
    if (g_file_set_contents_full(path.c_str(), c.body.data(), gssize(c.body.size()),
                                 G_FILE_SET_CONTENTS_CONSISTENT, 0644, glib::out(error)))
      c.saved = path;
    else
      c.saved = Failure("The download could not be saved: " + std::string(error->message) + ".");
  }
  g_task_return_boolean(task, TRUE);
}

void checked(GObject*, GAsyncResult* result, gpointer) {
  auto* c = static_cast<Check*>(g_task_get_task_data(G_TASK(result)));
  if (!g_task_had_error(G_TASK(result)) && !g_cancellable_is_cancelled(g_task_get_cancellable(G_TASK(result))))
    c->done(std::move(c->saved));
}

}  // namespace

std::string fileName(const std::string& location) {
  auto uri = glib::own(g_uri_parse(location.c_str(), G_URI_FLAGS_NONE, nullptr));
  std::string path = uri ? g_uri_get_path(uri.get()) : "";
  auto name = path.substr(path.find_last_of('/') + 1);
  auto unescaped = glib::own(g_uri_unescape_string(name.c_str(), "/"));
  name = unescaped ? unescaped.get() : "";
  // Control characters would only garble the name in the file manager and in messages.
  std::erase_if(name, [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7f; });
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
  auto check = std::make_shared<std::unique_ptr<Check>>(std::make_unique<Check>());
  auto& c = **check;
  c.body.reserve(file.length);
  c.signature = file.signature;
  c.key = key;
  c.folder = folder;
  c.name = fileName(file.url);
  c.done = std::move(done);
  auto total = file.length;
  Limits limits{std::size_t(total), seconds, "The download", stall};
  auto own = glib::ref(cancellable);
  fetch(session, file.url, cancellable, queue, limits,
        [check, total, progress = std::move(progress)](std::string_view piece) mutable {
          (*check)->body.append(piece);
          progress((*check)->body.size(), total);
        },
        [check, total, own = std::move(own)](Result<void> fetched) {
          auto c = std::move(*check);
          if (!fetched) return c->done(Failure(fetched.error()));
          if (c->body.size() != total)
            return c->done(Failure("The download has " + std::to_string(c->body.size()) +
                                   " bytes, not the " + std::to_string(total) + " the feed gives."));
          auto task = glib::own(g_task_new(nullptr, own.get(), checked, nullptr));
          g_task_set_task_data(task.get(), c.release(), glib::drop<Check>);
          g_task_run_in_thread(task.get(), verify);
        });
}

}  // namespace tw::updates
