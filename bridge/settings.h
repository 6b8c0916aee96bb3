#pragma once
// The page's settings file in the support folder: read and written whole as the page's text.

#include <cstddef>
#include <filesystem>
#include <optional>

#include "bridge/page.h"
#include "platform/files.h"
#include "platform/shell.h"
#include "platform/web.h"
#include "storage/folder.h"

namespace tw {

class Settings {
 public:
  Settings(Files& files, Shell& shell, Page& page, Folder& support, Folder& file);

  void get(Reply reply);
  void set(const Message& msg, Reply reply);

 private:
  Result<void> keepUnreadable(const std::filesystem::path& file);
  Result<std::filesystem::path> keptAside(const std::filesystem::path& file);

  Files& files_;
  Shell& shell_;
  Page& page_;
  Folder& support_;
  Folder& file_;
  std::optional<std::size_t> written_;  // a hash of the settings text last written
};

}  // namespace tw
