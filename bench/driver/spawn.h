#pragma once
// Starting the programs in a sandbox of their own and waiting for them.

#include <sys/types.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace bench {

namespace fs = std::filesystem;

// HOME and every XDG folder inside one temporary folder, removed with the object.
class Sandbox {
 public:
  Sandbox();
  ~Sandbox();
  Sandbox(const Sandbox&) = delete;

  const fs::path& root() const { return root_; }
  fs::path data() const { return root_ / "data"; }
  // The environment a program runs in, with this folder holding web/index.html, and more.
  std::vector<std::string> environment(const fs::path& resources,
                                       const std::map<std::string, std::string>& more = {}) const;

  std::map<std::string, std::string> extra;  // entries every program gets

 private:
  fs::path root_;
};

struct Exit {
  bool ended = false;  // false when it was killed after the time limit
  int status = -1;
};

// Starts argv with the environment; its output goes to log. Returns the process id, or -1.
pid_t start(const std::vector<std::string>& argv, const std::vector<std::string>& env, const fs::path& log);

// Waits for the process to end, killing it (and what it started) after limit seconds.
Exit wait(pid_t pid, double limit);

// Ends the process and every process it started, and waits for it.
void stop(pid_t pid);

std::string slurp(const fs::path& file);
void spit(const fs::path& file, const std::string& text);

}  // namespace bench
