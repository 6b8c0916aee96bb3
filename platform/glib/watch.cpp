/*
 * Turns activity on a device node or in a folder into calls of a function on the main loop, for as
 * long as the returned Watch lives. For a node, a GSource wakes readable(), which empties the
 * descriptor and then reports whether it is still open; the bytes themselves are thrown away. For
 * a folder, GFileMonitor's signal is passed on without saying what changed. Both return null when
 * the watch cannot be set up.
 */
#include "platform/glib/watch.h"

#include <fcntl.h>
#include <gio/gio.h>
#include <glib-unix.h>
#include <unistd.h>

#include <cerrno>

#include "platform/glib/own.h"

namespace tw::glib {

namespace {

// Belongs to the GSource as its callback data, so the descriptor is closed when the source is
// destroyed, by the Watch or by readable() returning G_SOURCE_REMOVE.
struct Node {
  int fd;
  std::function<void(bool)> fn;
  ~Node() { close(fd); }
};

// Reads all that is there; false once the node is gone (an error, or a pipe's writer left).
bool drain(int fd) {
  // With 5000 bytes waiting, the reads give 4096, then 904, then EAGAIN, which means empty but
  // open. This needs O_NONBLOCK: otherwise the last read would block the main loop.
  char buffer[4096];
  for (;;) {
    ssize_t n = read(fd, buffer, sizeof buffer);
    if (n > 0) continue;
    if (n < 0 && errno == EINTR) continue;
    return n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK);
  }
}

gboolean readable(gint fd, GIOCondition condition, gpointer data) {
  bool open = drain(fd) && !(condition & (G_IO_HUP | G_IO_ERR | G_IO_NVAL));
  // The node lives until this call returns, even if fn drops the watch.
  static_cast<Node*>(data)->fn(open);
  return open ? G_SOURCE_CONTINUE : G_SOURCE_REMOVE;
}

class Source : public Watch {
 public:
  explicit Source(Own<GSource> source) : source_(std::move(source)) {}
  // Dropping the reference alone would not stop it, as the main context holds one too. Destroying
  // a source that has already removed itself does nothing.
  ~Source() override { g_source_destroy(source_.get()); }

 private:
  Own<GSource> source_;
};

class Monitor : public Watch {
 public:
  Monitor(Own<GFileMonitor> monitor, std::function<void()> fn)
      : monitor_(std::move(monitor)), fn_(std::move(fn)) {
    g_signal_connect(monitor_.get(), "changed", G_CALLBACK(changed), this);
  }
  ~Monitor() override {
    // The handler holds a bare pointer to this object, so it must be gone before the object is,
    // even if something else keeps the monitor alive.
    g_signal_handlers_disconnect_by_data(monitor_.get(), this);
    g_file_monitor_cancel(monitor_.get());
  }

 private:
  static void changed(GFileMonitor*, GFile*, GFile*, GFileMonitorEvent, gpointer self) {
    static_cast<Monitor*>(self)->fn_();
  }

  Own<GFileMonitor> monitor_;
  std::function<void()> fn_;
};

}  // namespace

std::unique_ptr<Watch> Watcher::input(const std::filesystem::path& node,
                                      std::function<void(bool open)> fn) {
  int fd = open(node.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return nullptr;
  auto source = own(g_unix_fd_source_new(fd, GIOCondition(G_IO_IN | G_IO_HUP | G_IO_ERR)));
  g_source_set_callback(source.get(), G_SOURCE_FUNC(readable), new Node{fd, std::move(fn)}, drop<Node>);
  g_source_attach(source.get(), nullptr);
  return std::make_unique<Source>(std::move(source));
}

std::unique_ptr<Watch> Watcher::folder(const std::filesystem::path& folder,
                                       std::function<void()> fn) {
  auto file = own(g_file_new_for_path(folder.c_str()));
  Own<GError> error;
  auto monitor = own(g_file_monitor_directory(file.get(), G_FILE_MONITOR_NONE, nullptr, out(error)));
  if (!monitor) return nullptr;
  return std::make_unique<Monitor>(std::move(monitor), std::move(fn));
}

}  // namespace tw::glib
