#pragma once

#include "platform/shell.h"

namespace tw::gtk {

// The freedesktop file manager over D-Bus, or whatever opens folders by default.
class FileManager : public Workspace {
 public:
  void show(const std::filesystem::path& folder) override;
};

}  // namespace tw::gtk
