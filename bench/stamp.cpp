// Start-up's zero point: `stamp FILE PROGRAM ARGS...` writes CLOCK_MONOTONIC and CLOCK_REALTIME
// (nanoseconds, read together) to FILE, then becomes PROGRAM. The realtime reading lets a page's
// `performance.timeOrigin + performance.now()` be set against the monotonic one.

#include <time.h>
#include <unistd.h>

#include <cstdio>

namespace {

long long nanoseconds(clockid_t clock) {
  timespec t{};
  clock_gettime(clock, &t);
  return t.tv_sec * 1'000'000'000LL + t.tv_nsec;
}

}  // namespace

int main(int argc, char** argv) {
  long long monotonic = nanoseconds(CLOCK_MONOTONIC);
  long long realtime = nanoseconds(CLOCK_REALTIME);
  if (argc < 3) {
    std::fprintf(stderr, "usage: stamp FILE PROGRAM [ARGS...]\n");
    return 2;
  }
  if (FILE* out = std::fopen(argv[1], "w")) {
    std::fprintf(out, "%lld %lld\n", monotonic, realtime);
    std::fclose(out);
  }
  execv(argv[2], argv + 2);
  std::perror(argv[2]);
  return 127;
}
