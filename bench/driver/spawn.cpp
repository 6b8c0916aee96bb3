/*
 * Runs programs in throwaway folders and makes sure that they and their children are gone
 * afterwards. A Sandbox makes the folders and builds the environment strings, start launches a
 * program with them, and wait polls until it ends or hands it to stop at the time limit. Whichever
 * of wait and stop sees the process end also reaps it, so its id must not be used after that. The
 * Sandbox has to outlive the programs using its folders.
 */
#include "driver/spawn.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

#include "driver/proc.h"

extern char** environ;

namespace bench {

namespace {

// The pointers lead into the strings' own buffers, so texts must stay alive and unchanged while
// they are in use. The closing null marks the end of the list for posix_spawn.
std::vector<char*> pointers(std::vector<std::string>& texts) {
  std::vector<char*> p;
  for (auto& s : texts) p.push_back(s.data());
  p.push_back(nullptr);
  return p;
}

void killAll(const std::vector<pid_t>& pids) {
  for (pid_t p : pids) kill(p, SIGKILL);
}

}  // namespace

Sandbox::Sandbox() {
  std::string pattern = (fs::temp_directory_path() / "tiltwick-bench-XXXXXX").string();
  root_ = mkdtemp(pattern.data());
  for (auto* sub : {"home", "data", "config", "state", "cache", "runtime"}) fs::create_directories(root_ / sub);
  fs::permissions(root_ / "runtime", fs::perms::owner_all);
}

Sandbox::~Sandbox() {
  // With an error code remove_all reports a failed deletion there, not by an exception leaving the
  // destructor.
  std::error_code ec;
  fs::remove_all(root_, ec);
}

std::vector<std::string> Sandbox::environment(const fs::path& resources,
                                              const std::map<std::string, std::string>& more) const {
  std::map<std::string, std::string> vars;
  for (char** e = environ; *e; ++e) {
    std::string entry = *e;
    auto eq = entry.find('=');
    std::string key = entry.substr(0, eq);
    // Inherited values would lead the program to the user's own files and session bus. XDG
    // variables not set again below stay absent.
    if (key == "HOME" || key.rfind("XDG_", 0) == 0 || key == "DBUS_SESSION_BUS_ADDRESS") continue;
    vars[key] = entry.substr(eq + 1);
  }
  vars["HOME"] = (root_ / "home").string();
  vars["XDG_DATA_HOME"] = data().string();
  vars["XDG_CONFIG_HOME"] = (root_ / "config").string();
  vars["XDG_STATE_HOME"] = (root_ / "state").string();
  vars["XDG_CACHE_HOME"] = (root_ / "cache").string();
  vars["XDG_RUNTIME_DIR"] = (root_ / "runtime").string();
  vars["TILTWICK_RESOURCES"] = resources.string();
  vars["NO_AT_BRIDGE"] = "1";  // no accessibility bus to start, for either program
  for (const auto& [k, v] : extra) vars[k] = v;
  // Later writes win: more overrides extra, and both override the values set above.
  for (const auto& [k, v] : more) vars[k] = v;
  std::vector<std::string> out;
  for (const auto& [k, v] : vars) out.push_back(k + "=" + v);
  return out;
}

pid_t start(const std::vector<std::string>& argv, const std::vector<std::string>& env, const fs::path& log) {
  auto args = argv;
  auto vars = env;
  auto a = pointers(args);
  auto e = pointers(vars);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
  // Must follow the open, so that errors go to the log and not to the inherited output.
  posix_spawn_file_actions_adddup2(&actions, 1, 2);
  pid_t pid = -1;
  if (posix_spawn(&pid, a[0], &actions, nullptr, a.data(), e.data()) != 0) pid = -1;
  posix_spawn_file_actions_destroy(&actions);
  return pid;
}

Exit wait(pid_t pid, double limit) {
  auto begin = std::chrono::steady_clock::now();
  int status = 0;
  while (true) {
    // A process ended by a signal has no exit code and gives ended = true with status -1.
    if (waitpid(pid, &status, WNOHANG) == pid) return {true, WIFEXITED(status) ? WEXITSTATUS(status) : -1};
    if (std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count() > limit) {
      stop(pid);
      return {};
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
}

void stop(pid_t pid) {
  // Collected before the signal, since children of a dead process get another parent and could no
  // longer be found from pid.
  auto family = descendants(pid);
  kill(pid, SIGTERM);
  for (int i = 0; i < 200; ++i) {
    int status = 0;
    if (waitpid(pid, &status, WNOHANG) == pid) break;
    // After about two seconds (200 polls of 10 ms) SIGTERM gives way to SIGKILL, and the blocking
    // waitpid reaps the process.
    if (i == 199) {
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  // The web processes end when their host does; any still here after a second are ended.
  for (int i = 0; i < 100 && !alive(family).empty(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  killAll(alive(family));
}

std::string slurp(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

void spit(const fs::path& file, const std::string& text) {
  fs::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << text;
}

}  // namespace bench
