#pragma once
// A location, a folder or a file in one, worked out on its first read and kept for the rest of
// the run.

#include <filesystem>
#include <functional>
#include <optional>

namespace tw {

class Folder {
 public:
  explicit Folder(std::function<std::filesystem::path()> locate) : locate_(std::move(locate)) {}

  const std::filesystem::path& operator()() {
    if (!kept_) kept_ = locate_();
    return *kept_;
  }

  // Replaces the kept location; nothing is worked out or carried over for it.
  Folder& operator=(std::filesystem::path location) {
    kept_ = std::move(location);
    return *this;
  }

 private:
  std::function<std::filesystem::path()> locate_;
  std::optional<std::filesystem::path> kept_;
};

}  // namespace tw
