/*
 * Passes file operations through to the real disk, but lets a test redirect the home and data
 * folders and make chosen operations fail. The overrides that can fail look in the failing set on
 * each call, so a test can switch a failure on and off midway. A forced failure returns before the
 * real operation is called, leaving the disk as it was.
 */
#pragma once
// Real files, with the home and data folders inside the test's own folder, and failures on demand.

#include <set>

#include "platform/glib/files.h"

namespace tw::fake {

struct Files : glib::LocalFiles {
  std::filesystem::path homeFolder, dataFolder;
  std::set<std::string> failing;  // names of operations that fail, e.g. "copy"
  std::set<std::filesystem::path> unseen;  // what the next "exists" misses, as if made just after

  bool exists(const std::filesystem::path& location) override {
    // Erasing reports 1 for a listed path, so the first query answers false and also uses the
    // entry up; the second query asks the disk. This plays out a file that appears between a check
    // and the action relying on it.
    return !unseen.erase(location) && LocalFiles::exists(location);
  }

  std::filesystem::path home() override { return homeFolder; }
  std::filesystem::path dataHome() override { return dataFolder; }

  Result<void> copy(const std::filesystem::path& from, const std::filesystem::path& to) override {
    if (failing.contains("copy")) return Failure("copy failed");
    return LocalFiles::copy(from, to);
  }
  Result<void> copyFile(const std::filesystem::path& from, const std::filesystem::path& to,
                        std::uintmax_t most) override {
    if (failing.contains("copy")) return Failure("copy failed");
    return LocalFiles::copyFile(from, to, most);
  }
  Result<void> createFolders(const std::filesystem::path& folder) override {
    if (failing.contains("createFolders")) return Failure("cannot create folders");
    return LocalFiles::createFolders(folder);
  }
  Result<void> move(const std::filesystem::path& from, const std::filesystem::path& to) override {
    if (failing.contains("move")) return Failure("move failed");
    return LocalFiles::move(from, to);
  }
  Result<void> trash(const std::filesystem::path& location) override {
    if (failing.contains("trash")) return Failure("Trashing is not supported on this file system");
    return LocalFiles::trash(location);
  }
  Result<void> write(const std::filesystem::path& file, std::string_view text) override {
    if (failing.contains("write")) return Failure("disk full");
    return LocalFiles::write(file, text);
  }
  Result<void> create(const std::filesystem::path& file, std::string_view text) override {
    // Shares the "write" switch with write(), as copyFile shares "copy"; the name "create" in the
    // set has no effect.
    if (failing.contains("write")) return Failure("disk full");
    return LocalFiles::create(file, text);
  }
};

}  // namespace tw::fake
