#pragma once
// Services of the desktop session around the program.

#include <filesystem>
#include <optional>
#include <string>

namespace tw {

struct Shell {
  virtual ~Shell() = default;
  // Writes one line to the system log.
  virtual void log(const std::string& line) = 0;
  // Ends the program through its orderly termination path.
  virtual void terminate() = 0;
  // Ends the process at once with this status, skipping the termination path.
  virtual void exit(int status) = 0;
};

// The desktop's file manager.
struct Workspace {
  virtual ~Workspace() = default;
  // Shows the folder in the file manager; whether that worked is not known.
  virtual void show(const std::filesystem::path& folder) = 0;
};

// The user's defaults, read afresh on every call.
struct Defaults {
  virtual ~Defaults() = default;
  // The text stored under the key, if any.
  virtual std::optional<std::string> text(const std::string& key) = 0;
};

}  // namespace tw
