#pragma once
// The one way to the file system. Failures carry a description a person can read.

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/value.h"

namespace tw {

struct Files {
  virtual ~Files() = default;
  // The current user's home folder.
  virtual std::filesystem::path home() = 0;
  // The user's data folder ($XDG_DATA_HOME, by default in the home folder).
  virtual std::filesystem::path dataHome() = 0;
  // Whether anything, even a dangling link, exists at the location.
  virtual bool exists(const std::filesystem::path& location) = 0;
  // Whether the location is a regular file or a link that leads to one.
  virtual bool isFile(const std::filesystem::path& location) = 0;
  // The file a link at the location leads to when that is a regular file, or where a chain of
  // links ends at nothing; otherwise the location itself.
  virtual std::filesystem::path resolved(const std::filesystem::path& location) = 0;
  // Copies a file or a folder with everything in it; never replaces anything at the target.
  // Links are copied as links, but a relative link to a file that would lead elsewhere from the
  // new place brings that file's bytes; entries inside that cannot be copied are left out.
  virtual Result<void> copy(const std::filesystem::path& from, const std::filesystem::path& to) = 0;
  // Copies one regular file of at most `most` bytes, read to its end; refuses folders, pipes and
  // devices without waiting on them. Never replaces anything at the target.
  virtual Result<void> copyFile(const std::filesystem::path& from, const std::filesystem::path& to,
                                std::uintmax_t most) = 0;
  // Creates the folder and any missing folders above it.
  virtual Result<void> createFolders(const std::filesystem::path& folder) = 0;
  // The folder's direct entries, hidden ones too, in the file system's order.
  virtual Result<std::vector<std::filesystem::path>> list(const std::filesystem::path& folder) = 0;
  // Gives a regular file a second name (a hard link, or a copy where the file system has none),
  // so that it stays whole under that name when the first is replaced; never replaces anything
  // at the target.
  virtual Result<void> link(const std::filesystem::path& file, const std::filesystem::path& to) = 0;
  // Renames an entry; never replaces anything at the target.
  virtual Result<void> move(const std::filesystem::path& from, const std::filesystem::path& to) = 0;
  // Moves a file or a link to the user's Trash; fails for a folder, and where the file system
  // has no Trash.
  virtual Result<void> trash(const std::filesystem::path& location) = 0;
  // Deletes a file or a link; fails for a folder.
  virtual Result<void> remove(const std::filesystem::path& location) = 0;
  // The whole regular file of at most `most` bytes as text; fails when it is missing, is no
  // regular file, is larger, is unreadable or is not valid UTF-8. Never waits on a pipe or device.
  // Safe to call from several threads at once.
  virtual Result<std::string> read(const std::filesystem::path& file, std::uintmax_t most) = 0;
  // Replaces the file with the text atomically: readers see the old file or the new, never part.
  // The new file keeps the old one's permissions.
  virtual Result<void> write(const std::filesystem::path& file, std::string_view text) = 0;
  // Whether both are regular files holding the same bytes. Never waits on a pipe or device.
  virtual bool same(const std::filesystem::path& a, const std::filesystem::path& b) = 0;
  // Writes the text to a new file, atomically; fails when anything exists at the location at the
  // moment the file would take its name.
  virtual Result<void> create(const std::filesystem::path& file, std::string_view text) = 0;
  // Deletes what writes cut short left in the folder: this program's own temporary files, once
  // they are too old to belong to a write still under way.
  virtual void sweep(const std::filesystem::path& folder) = 0;
};

}  // namespace tw
