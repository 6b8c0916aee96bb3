/*
 * File operations that keep no state between calls. copyFile, write and create fill a hidden
 * temporary file beside the target and then rename it, so the target's name never shows
 * half-written text.
 */
#pragma once

#include "platform/files.h"

namespace tw::glib {

// Files on the local file system, through std::filesystem and GLib.
class LocalFiles : public Files {
 public:
  std::filesystem::path home() override;
  std::filesystem::path dataHome() override;
  // Links are not followed, so one that leads nowhere still counts; isFile follows them.
  bool exists(const std::filesystem::path& location) override;
  bool isFile(const std::filesystem::path& location) override;
  std::filesystem::path resolved(const std::filesystem::path& location) override;
  // Inside a folder, entries that fail to copy are left out and the call still succeeds.
  Result<void> copy(const std::filesystem::path& from, const std::filesystem::path& to) override;
  Result<void> copyFile(const std::filesystem::path& from, const std::filesystem::path& to,
                        std::uintmax_t most) override;
  Result<void> createFolders(const std::filesystem::path& folder) override;
  Result<std::vector<std::filesystem::path>> list(const std::filesystem::path& folder) override;
  Result<void> link(const std::filesystem::path& file, const std::filesystem::path& to) override;
  Result<void> move(const std::filesystem::path& from, const std::filesystem::path& to) override;
  Result<void> trash(const std::filesystem::path& location) override;
  Result<void> remove(const std::filesystem::path& location) override;
  Result<std::string> read(const std::filesystem::path& file, std::uintmax_t most) override;
  // The rename replaces a link itself, not the file it leads to; pass the path from resolved to
  // keep the link.
  Result<void> write(const std::filesystem::path& file, std::string_view text) override;
  bool same(const std::filesystem::path& a, const std::filesystem::path& b) override;
  Result<void> create(const std::filesystem::path& file, std::string_view text) override;
  void sweep(const std::filesystem::path& folder) override;
};

}  // namespace tw::glib
