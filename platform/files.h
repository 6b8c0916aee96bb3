#pragma once
// The one way to the file system.

#include <filesystem>
#include <string>

#include "platform/value.h"

namespace tw {

struct Files {
  virtual ~Files() = default;
  // Whether anything exists at the location.
  virtual bool exists(const std::filesystem::path& location) = 0;
  // The whole file as text; fails when it is missing, unreadable or not valid UTF-8.
  virtual Result<std::string> read(const std::filesystem::path& file) = 0;
  // Replaces the file with the text atomically: readers see the old file or the new, never part.
  virtual Result<void> write(const std::filesystem::path& file, const std::string& text) = 0;
};

}  // namespace tw
