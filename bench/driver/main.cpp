// Runs every figure for Tiltwick and for the bare WebKitGTK host, alternating which goes first,
// and prints one table. Usage:
//   driver --tiltwick P --baseline P --stamp P --micro P [--quick]

#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <optional>
#include <thread>

#include <nlohmann/json.hpp>

#include "driver/fixtures.h"
#include "driver/proc.h"
#include "driver/spawn.h"
#include "driver/table.h"

namespace bench {

namespace {

using Json = nlohmann::json;

struct Program {
  std::string name;
  fs::path path;
};

struct Options {
  fs::path tiltwick, baseline, stamp, micro;
  bool quick = false;  // one round of each figure, to see that everything runs
};

struct Outcome {
  bool ok = false;
  std::string result;
  double zero = 0;  // CLOCK_REALTIME at exec, ms since the epoch
};

void sleep(double seconds) { std::this_thread::sleep_for(std::chrono::duration<double>(seconds)); }

class Bench {
 public:
  explicit Bench(const Options& o)
      : options_(o), programs_{{{"tiltwick", o.tiltwick}, {"baseline", o.baseline}}} {
    plain_ = resources(sandbox_.root() / "plain");
    idle_ = resources(sandbox_.root() / "idle", kLoaded);
    bus();
  }

  ~Bench() {
    if (bus_ > 0) stop(bus_);
  }

  void startup();
  void bridge();
  void library();
  void footprint();
  void micro();

  const std::vector<Row>& rows() const { return rows_; }

 private:
  void bus();
  int runs(int full) const { return options_.quick ? 1 : full; }
  // Tiltwick first in even rounds, the baseline first in odd ones.
  std::array<int, 2> order(int round) const { return round % 2 ? std::array{1, 0} : std::array{0, 1}; }
  Row& row(const std::string& figure, const std::string& unit);
  void add(const std::string& figure, const std::string& unit, int side, double value);
  Outcome selftest(int side, const fs::path& resources, const std::string& script, const fs::path& out);
  void idle(int side);

  Options options_;
  std::array<Program, 2> programs_;
  Sandbox sandbox_;
  fs::path plain_, idle_;
  pid_t bus_ = -1;
  std::vector<Row> rows_;
};

Row& Bench::row(const std::string& figure, const std::string& unit) {
  for (auto& r : rows_)
    if (r.figure == figure) return r;
  rows_.push_back({figure, unit, {}, {}, {}});
  return rows_.back();
}

void Bench::add(const std::string& figure, const std::string& unit, int side, double value) {
  auto& r = row(figure, unit);
  (side == 0 ? r.tiltwick : r.baseline).push_back(value);
}

// A session bus of the benchmark's own, as a desktop has, for every run of both programs.
void Bench::bus() {
  auto socket = sandbox_.root() / "bus";
  bus_ = start({"/usr/bin/dbus-daemon", "--session", "--nofork", "--address=unix:path=" + socket.string()},
               sandbox_.environment(plain_), sandbox_.root() / "bus.log");
  for (int i = 0; i < 500 && !fs::exists(socket); ++i) sleep(0.01);
  if (fs::exists(socket)) sandbox_.extra["DBUS_SESSION_BUS_ADDRESS"] = "unix:path=" + socket.string();
  else std::fprintf(stderr, "no session bus: dbus-daemon did not start\n");
}

Outcome Bench::selftest(int side, const fs::path& resources, const std::string& script, const fs::path& out) {
  const auto& program = programs_[side];
  auto scriptFile = sandbox_.root() / ("script-" + program.name + ".js");
  auto stampFile = sandbox_.root() / ("stamp-" + program.name);
  spit(scriptFile, script);
  fs::create_directories(out);
  std::error_code ec;
  fs::remove(out / "result.txt", ec);
  auto log = sandbox_.root() / (program.name + ".log");
  pid_t pid = start({options_.stamp.string(), stampFile.string(), program.path.string(), "--selftest",
                     scriptFile.string(), out.string()},
                    sandbox_.environment(resources), log);
  Outcome o;
  if (pid < 0 || !wait(pid, 120).ended) {
    std::fprintf(stderr, "%s did not finish its self-test run; its log: %s\n", program.name.c_str(), log.c_str());
    return o;
  }
  // Its web processes end with it; wait for them, so the next run has the machine to itself.
  sleep(0.05);
  o.result = slurp(out / "result.txt");
  long long monotonic = 0, realtime = 0;
  if (std::sscanf(slurp(stampFile).c_str(), "%lld %lld", &monotonic, &realtime) == 2) o.zero = realtime / 1e6;
  o.ok = !o.result.empty() && o.result.rfind("FAILED", 0) != 0;
  if (!o.ok) std::fprintf(stderr, "%s: %s", program.name.c_str(), o.result.c_str());
  return o;
}

void Bench::startup() {
  std::fprintf(stderr, "start-up ");
  // The first runs fill the system's caches; they are not counted.
  for (int side : {0, 1}) selftest(side, plain_, startupScript(), sandbox_.root() / "startup" / programs_[side].name);
  for (int round = 0; round < runs(10); ++round) {
    for (int side : order(round)) {
      auto o = selftest(side, plain_, startupScript(), sandbox_.root() / "startup" / programs_[side].name);
      if (o.ok) add("start-up: exec to ready and first reply", "ms", side, std::stod(o.result) - o.zero);
    }
    std::fprintf(stderr, ".");
  }
  std::fprintf(stderr, "\n");
}

void Bench::bridge() {
  std::fprintf(stderr, "round trips ");
  for (int round = 0; round < runs(3); ++round) {
    for (int side : order(round)) {
      auto out = sandbox_.root() / "bridge" / programs_[side].name;
      spit(out / "settings.json", R"({"volume":0.8,"flippers":"shift","theme":"night"})");
      auto o = selftest(side, plain_, bridgeScript(), out);
      if (!o.ok) continue;
      auto r = Json::parse(o.result);
      add("round trip getSettings, 20,000 one after another", "µs", side, r["getSequential"]);
      add("round trip getSettings, 1,000 in flight", "µs", side, r["getInFlight"]);
      if (r.contains("playingSequential")) {
        add("round trip playing off, 20,000 one after another", "µs", side, r["playingSequential"]);
        add("round trip playing off, 1,000 in flight", "µs", side, r["playingInFlight"]);
      }
    }
    std::fprintf(stderr, ".");
  }
  for (auto* figure : {"round trip playing off, 20,000 one after another", "round trip playing off, 1,000 in flight"}) {
    auto& r = row(figure, "µs");
    if (r.tiltwick.empty()) r.note = "no \"playing\" command yet";
  }
  std::fprintf(stderr, "\n");
}

void Bench::library() {
  std::fprintf(stderr, "library ");
  for (int side : {0, 1}) tables(sandbox_.root() / "library" / programs_[side].name / "Tables");
  for (int round = 0; round < runs(3); ++round) {
    for (int side : order(round)) {
      auto out = sandbox_.root() / "library" / programs_[side].name;
      auto o = selftest(side, plain_, libraryScript(), out);
      std::error_code ec;
      fs::remove(out / "Tables" / "Big.pinball", ec);
      if (!o.ok) continue;
      auto r = Json::parse(o.result);
      for (double ms : r["list"]) add("\"list\" of 1,000 tables of 20 KB", "ms per call", side, ms);
      for (double ms : r["save"]) add("\"save\" of a 5 MB table", "ms per call", side, ms);
    }
    std::fprintf(stderr, ".");
  }
  std::fprintf(stderr, "\n");
}

// Memory after load, and CPU over 10 s of idling after 2 s to settle, of the program in its
// normal window and of the web processes it started.
void Bench::idle(int side) {
  const auto& program = programs_[side];
  auto settings = sandbox_.data() / "Tiltwick" / "settings.json";
  std::error_code ec;
  fs::remove(settings, ec);
  pid_t pid = start({program.path.string()}, sandbox_.environment(idle_), sandbox_.root() / (program.name + ".log"));
  for (int i = 0; i < 3000 && slurp(settings) != "loaded"; ++i) sleep(0.01);
  if (pid < 0 || slurp(settings) != "loaded") {
    std::fprintf(stderr, "%s did not load its page\n", program.name.c_str());
    if (pid > 0) stop(pid);
    return;
  }
  sleep(2);
  auto family = descendants(pid);
  auto ui = memory(pid);
  Memory web;
  for (pid_t p : family) {
    auto m = memory(p);
    web.rss += m.rss;
    web.pss += m.pss;
  }
  auto used = [&] {
    double s = cpu(pid);
    for (pid_t p : family) s += cpu(p);
    return s;
  };
  double before = used();
  auto begin = std::chrono::steady_clock::now();
  sleep(10);
  double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
  double percent = (used() - before) / seconds * 100;
  stop(pid);

  add("UI process resident (RSS) after load", "MB", side, ui.rss);
  add("UI process proportional (PSS) after load", "MB", side, ui.pss);
  add("WebKit child processes RSS", "MB", side, web.rss);
  add("WebKit child processes PSS", "MB", side, web.pss);
  add("CPU idle, all processes, 10 s, no controller", "%", side, percent);
}

void Bench::footprint() {
  std::fprintf(stderr, "footprint ");
  for (int round = 0; round < runs(2); ++round) {
    for (int side : order(round)) idle(side);
    std::fprintf(stderr, ".");
  }
  std::fprintf(stderr, "\n");
}

// Google Benchmark's figures for the program's own hot paths; the bare host has no counterpart.
void Bench::micro() {
  std::fprintf(stderr, "micro-benchmarks\n");
  auto out = sandbox_.root() / "micro.json";
  pid_t pid = start({options_.micro.string(), "--benchmark_format=console", "--benchmark_out_format=json",
                     "--benchmark_out=" + out.string(), "--benchmark_repetitions=" + std::to_string(runs(5)),
                     "--benchmark_report_aggregates_only=false"},
                    sandbox_.environment(plain_), sandbox_.root() / "micro.log");
  if (pid < 0 || !wait(pid, 300).ended) return;
  auto report = Json::parse(slurp(out), nullptr, false);
  if (report.is_discarded()) return;
  for (const auto& b : report["benchmarks"]) {
    if (b.value("run_type", "") != "iteration") continue;
    std::string unit = b.value("time_unit", "ns");
    add("micro: " + b.value("run_name", b.value("name", "")), unit + " per call", 0, b["real_time"]);
  }
}

std::optional<Options> parse(int argc, char** argv) {
  Options o;
  std::map<std::string, fs::path*> paths{
      {"--tiltwick", &o.tiltwick}, {"--baseline", &o.baseline}, {"--stamp", &o.stamp}, {"--micro", &o.micro}};
  for (int i = 1; i < argc; ++i) {
    std::string key = argv[i];
    if (key == "--quick") o.quick = true;
    else if (paths.contains(key) && i + 1 < argc) *paths[key] = fs::absolute(argv[++i]);
    else return std::nullopt;
  }
  for (const auto& [key, path] : paths)
    if (path->empty()) return std::nullopt;
  return o;
}

}  // namespace

}  // namespace bench

int main(int argc, char** argv) {
  auto options = bench::parse(argc, argv);
  if (!options) {
    std::fprintf(stderr, "usage: driver --tiltwick P --baseline P --stamp P --micro P [--quick]\n");
    return 2;
  }
  signal(SIGPIPE, SIG_IGN);
  bench::Bench b(*options);
  b.startup();
  b.bridge();
  b.library();
  b.footprint();
  b.micro();
  char title[160];
  std::snprintf(title, sizeof title,
                "Tiltwick against the bare WebKitGTK host (%ld cores online); ratio = Tiltwick median / baseline median",
                sysconf(_SC_NPROCESSORS_ONLN));
  bench::print(title, b.rows());
  return 0;
}
