#pragma once

#include "platform/shell.h"

namespace tw::glib {

// The freedesktop file manager over D-Bus, or whatever opens folders by default.
class FileManager : public Workspace {
 public:
  void show(const std::filesystem::path& folder) override;
  void whenUnshown(std::function<void(const std::filesystem::path&)> unshown) override;

 private:
  void launch(const std::filesystem::path& folder, const char* uri);

  std::function<void(const std::filesystem::path&)> unshown_;
};

}  // namespace tw::glib
