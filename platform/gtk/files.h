#pragma once

#include "platform/files.h"

namespace tw::gtk {

// Files on the local file system, through std::filesystem and GLib.
class LocalFiles : public Files {
 public:
  bool exists(const std::filesystem::path& location) override;
  Result<std::string> read(const std::filesystem::path& file) override;
  Result<void> write(const std::filesystem::path& file, const std::string& text) override;
};

}  // namespace tw::gtk
