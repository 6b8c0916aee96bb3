#pragma once

#include "platform/shell.h"

namespace tw::glib {

// The freedesktop file manager over D-Bus, or whatever opens folders by default.
class FileManager : public Workspace {
 public:
  void show(const std::filesystem::path& folder) override;
};

}  // namespace tw::glib
