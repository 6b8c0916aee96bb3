/*
 * Answers questions about processes from the text files under /proc, read afresh on each call with
 * nothing kept in between. Parent links, run state and CPU ticks come from the stat file, memory
 * figures from status and smaps_rollup. A process without a readable entry gives empty fields or 0
 * instead of an error, so ids that may have ended can still be passed.
 */
#include "driver/proc.h"

#include <signal.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

namespace bench {

namespace {

namespace fs = std::filesystem;

// The fields of /proc/PID/stat after the command name, which may itself hold spaces.
std::vector<std::string> stat(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  std::getline(in, line);
  std::vector<std::string> fields;
  // Searches from the end because the name may contain a ')' too: in "7 (a) b) S 1" the fields
  // start at S.
  auto close = line.rfind(')');
  if (close == std::string::npos) return fields;
  std::istringstream rest(line.substr(close + 2));
  for (std::string f; rest >> f;) fields.push_back(f);
  return fields;  // fields[0] is the state, [1] the parent, [11] utime, [12] stime
}

// The kB figure of one "Key:   123 kB" line of a /proc file.
double kilobytes(const std::string& file, const std::string& key) {
  std::ifstream in(file);
  for (std::string line; std::getline(in, line);)
    if (line.rfind(key + ":", 0) == 0) return std::stod(line.substr(key.size() + 1));
  return 0;
}

}  // namespace

std::vector<pid_t> descendants(pid_t root) {
  std::multimap<pid_t, pid_t> children;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator("/proc", ec)) {
    auto name = entry.path().filename().string();
    if (name.find_first_not_of("0123456789") != std::string::npos) continue;
    auto fields = stat(std::stoi(name));
    if (fields.size() > 1) children.emplace(std::stoi(fields[1]), std::stoi(name));
  }
  std::vector<pid_t> out;
  std::vector<pid_t> todo{root};
  while (!todo.empty()) {
    pid_t p = todo.back();
    todo.pop_back();
    // A parent is added to out before its own children, and an empty range simply ends that
    // branch.
    auto [from, to] = children.equal_range(p);
    for (auto it = from; it != to; ++it) {
      out.push_back(it->second);
      todo.push_back(it->second);
    }
  }
  return out;
}

std::vector<pid_t> alive(const std::vector<pid_t>& pids) {
  std::vector<pid_t> out;
  for (pid_t p : pids) {
    auto fields = stat(p);
    // A zombie keeps its stat file until its parent reaps it, so state Z counts as ended.
    if (!fields.empty() && fields[0] != "Z") out.push_back(p);
  }
  return out;
}

Memory memory(pid_t pid) {
  auto base = "/proc/" + std::to_string(pid);
  return {kilobytes(base + "/status", "VmRSS") / 1024, kilobytes(base + "/smaps_rollup", "Pss") / 1024};
}

double peakMemory(pid_t pid) { return kilobytes("/proc/" + std::to_string(pid) + "/status", "VmHWM") / 1024; }

double cpu(pid_t pid) {
  auto fields = stat(pid);
  if (fields.size() < 13) return 0;
  // Both counts are in clock ticks: 150 + 50 at 100 ticks per second give 2 seconds.
  return (std::stod(fields[11]) + std::stod(fields[12])) / double(sysconf(_SC_CLK_TCK));
}

}  // namespace bench
