#pragma once
// Wake-ups on the main thread when a device has input, and when devices come and go.

#include <filesystem>
#include <functional>
#include <memory>

namespace tw {

// A watch in force; dropping it ends the watch.
struct Watch {
  virtual ~Watch() = default;
};

struct Watcher {
  virtual ~Watcher() = default;
  // Calls fn(true) on the main thread whenever the device node has new input and fn(false) once
  // when the node goes away; null when the node cannot be opened. The input is read and dropped:
  // each reader of a device node gets its own copy.
  virtual std::unique_ptr<Watch> input(const std::filesystem::path& node,
                                       std::function<void(bool open)> fn) = 0;
  // Calls fn on the main thread whenever an entry of the folder appears, goes or changes; null
  // when the folder cannot be watched.
  virtual std::unique_ptr<Watch> folder(const std::filesystem::path& folder,
                                        std::function<void()> fn) = 0;
};

}  // namespace tw
