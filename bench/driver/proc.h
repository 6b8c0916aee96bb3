#pragma once
// What /proc tells about a process and the processes it started.

#include <sys/types.h>

#include <vector>

namespace bench {

// Every process below this one (children, their children, ...), not the process itself.
std::vector<pid_t> descendants(pid_t root);

// Those of the processes that still exist.
std::vector<pid_t> alive(const std::vector<pid_t>& pids);

struct Memory {
  double rss = 0;  // MB resident
  double pss = 0;  // MB, shared pages divided among the processes sharing them
};

Memory memory(pid_t pid);

// The most the process has held resident so far (VmHWM), in MB; 0 when it is gone.
double peakMemory(pid_t pid);

// User and system CPU time the process has used, in seconds (its ended threads included).
double cpu(pid_t pid);

}  // namespace bench
