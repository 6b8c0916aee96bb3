#pragma once

#include "platform/watch.h"

namespace tw::glib {

// Device nodes as file-descriptor sources of the main loop, folders through GFileMonitor.
class Watcher : public tw::Watcher {
 public:
  std::unique_ptr<Watch> input(const std::filesystem::path& node,
                               std::function<void(bool open)> fn) override;
  std::unique_ptr<Watch> folder(const std::filesystem::path& folder,
                                std::function<void()> fn) override;
};

}  // namespace tw::glib
