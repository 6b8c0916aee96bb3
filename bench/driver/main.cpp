// Runs every figure for Tiltwick and for the bare WebKitGTK host, alternating which goes first,
// and prints one table. Usage:
//   driver --tiltwick P --baseline P --stamp P --probe P --micro P [--quick] [--only GROUP]...

#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <optional>
#include <regex>
#include <sstream>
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
  fs::path tiltwick, baseline, stamp, probe, micro;
  fs::path web = BENCH_WEB, script = BENCH_PLAY;  // the default page and what walks it through a game
  bool quick = false;  // one round of each figure, to see that everything runs
  std::vector<std::string> only;  // the groups to run; all when empty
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
    pad_ = resources(sandbox_.root() / "pad", std::string(kLoaded) + padScript());
    game_ = gamePage(sandbox_.root() / "game", o.web, o.script);
    // No update check reaches out to the network from a benchmark, and none wakes the idle program.
    spit(sandbox_.root() / "config" / "Tiltwick" / "defaults.ini", "[Defaults]\nCheckForUpdatesAutomatically=false\n");
    bus();
  }

  ~Bench() {
    if (bus_ > 0) stop(bus_);
  }

  void startup();
  void bridge();
  void library();
  void footprint();
  void controller();
  void micro();
  void physics();
  void game();
  void large();
  void editor();

  const std::vector<Row>& rows() const { return rows_; }
  // The page's viewport in each program's normal window, as its page reported it ("1440x875").
  const std::array<std::string, 2>& viewports() const { return viewports_; }
  // What went wrong in any part of the run, each said once as it happened.
  const std::vector<std::string>& faults() const { return faults_; }
  // Says what went wrong and keeps it, so that the run fails at its end.
  void fault(const char* format, ...) __attribute__((format(printf, 2, 3)));

 private:
  void bus();
  int runs(int full) const { return options_.quick ? 1 : full; }
  // Tiltwick first in even rounds, the baseline first in odd ones.
  std::array<int, 2> order(int round) const { return round % 2 ? std::array{1, 0} : std::array{0, 1}; }
  // A program's figures from one run: figure, unit and value.
  using Figures = std::vector<std::tuple<std::string, std::string, double>>;
  // Runs both programs `count` times, alternating which goes first, and pairs their figures.
  void rounds(int count, const std::function<Figures(int side)>& run);
  Row& row(const std::string& figure, const std::string& unit);
  Outcome selftest(int side, const fs::path& resources, const std::string& script, const fs::path& out);
  enum class Controller { none, active, background };
  Figures idle(int side, Controller controller);
  std::vector<double> callgrind(int side, const fs::path& resources, const std::string& script, const fs::path& out);
  void instructions(const std::function<fs::path(int side)>& out, const std::string& setup,
                    const std::vector<Phase>& phases);
  Figures input(int side);
  Figures phases(int side);
  double busy(pid_t pid, double seconds);
  double peakWhile(const std::string& script, const fs::path& out);

  Options options_;
  std::array<Program, 2> programs_;
  Sandbox sandbox_;
  fs::path plain_, idle_, pad_, game_;
  pid_t bus_ = -1;
  std::vector<Row> rows_;
  std::vector<std::string> faults_;
  std::array<std::string, 2> viewports_;
  void viewed(int side, const std::string& loaded);
};

// Each run of a program paints the viewport its first run did; main compares the two programs'.
void Bench::viewed(int side, const std::string& loaded) {
  auto size = loaded.substr(std::min(loaded.size(), sizeof "loaded"));
  auto& seen = viewports_[side];
  if (seen.empty()) seen = size;
  else if (seen != size) fault("%s: the viewport was %s, then %s", programs_[side].name.c_str(), seen.c_str(), size.c_str());
}

void Bench::fault(const char* format, ...) {
  char text[1024];
  va_list args;
  va_start(args, format);
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  std::fprintf(stderr, "%s\n", text);
  faults_.push_back(text);
}

Row& Bench::row(const std::string& figure, const std::string& unit) {
  for (auto& r : rows_)
    if (r.figure == figure) return r;
  rows_.push_back({figure, unit, {}, {}, {}, {}});
  return rows_.back();
}

void Bench::rounds(int count, const std::function<Figures(int side)>& run) {
  for (int round = 0; round < count; ++round) {
    std::array<Figures, 2> got;
    for (int side : order(round)) got[side] = run(side);
    std::vector<std::string> seen;
    for (const auto& figures : got)
      for (const auto& [figure, unit, value] : figures)
        if (std::find(seen.begin(), seen.end(), figure) == seen.end()) seen.push_back(figure);
    for (const auto& figure : seen) {
      std::array<double, 2> pair{NAN, NAN};
      std::string unit;
      for (int side : {0, 1})
        for (const auto& [name, u, value] : got[side])
          if (name == figure) pair[side] = value, unit = u;
      auto& r = row(figure, unit);
      r.tiltwick.push_back(pair[0]);
      r.baseline.push_back(pair[1]);
    }
    std::fprintf(stderr, ".");
  }
  std::fprintf(stderr, "\n");
}

// A session bus of the benchmark's own, as a desktop has, for every run of both programs.
void Bench::bus() {
  auto socket = sandbox_.root() / "bus";
  bus_ = start({"/usr/bin/dbus-daemon", "--session", "--nofork", "--address=unix:path=" + socket.string()},
               sandbox_.environment(plain_), sandbox_.root() / "bus.log");
  for (int i = 0; i < 500 && !fs::exists(socket); ++i) sleep(0.01);
  if (fs::exists(socket)) sandbox_.extra["DBUS_SESSION_BUS_ADDRESS"] = "unix:path=" + socket.string();
  else fault("no session bus: dbus-daemon did not start");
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
    fault("%s did not finish its self-test run; its log: %s", program.name.c_str(), log.c_str());
    return o;
  }
  // Its web processes end with it; wait for them, so the next run has the machine to itself.
  sleep(0.05);
  o.result = slurp(out / "result.txt");
  long long monotonic = 0, realtime = 0;
  if (std::sscanf(slurp(stampFile).c_str(), "%lld %lld", &monotonic, &realtime) == 2) o.zero = realtime / 1e6;
  o.ok = !o.result.empty() && o.result.rfind("FAILED", 0) != 0;
  if (!o.ok) fault("%s: %s", program.name.c_str(), o.result.empty() ? "no result" : o.result.c_str());
  return o;
}

void Bench::startup() {
  std::fprintf(stderr, "start-up ");
  auto out = [this](int side) { return sandbox_.root() / "startup" / programs_[side].name; };
  // The first runs fill the system's caches; they are not counted.
  for (int side : {0, 1}) selftest(side, plain_, startupScript(), out(side));
  rounds(runs(12), [&](int side) -> Figures {
    auto o = selftest(side, plain_, startupScript(), out(side));
    if (!o.ok) return {};
    return {{"start-up: exec to ready and first reply", "ms", std::stod(o.result) - o.zero}};
  });
  // The page as it ships, to its menu drawn with the library listed.
  auto shipped = gamePage(sandbox_.root() / "shipped", options_.web, "");
  for (int count : {0, 10000, 100000}) {
    auto folder = [&](int side) { return sandbox_.root() / "startup" / ("shipped-" + std::to_string(count)) / programs_[side].name; };
    for (int side : {0, 1}) {
      fs::create_directories(folder(side) / "Tables");
      smallTables(folder(side) / "Tables", count);
      selftest(side, shipped, menuScript(count), folder(side));  // fills the caches
    }
    char figure[100];
    std::snprintf(figure, sizeof figure, "start-up: exec to the shipped page's menu drawn, %s tables",
                  count ? (std::to_string(count / 1000) + ",000").c_str() : "no");
    rounds(runs(count == 100000 ? 4 : 6), [&](int side) -> Figures {
      auto o = selftest(side, shipped, menuScript(count), folder(side));
      if (!o.ok) return {};
      return {{figure, "ms", std::stod(o.result) - o.zero}};
    });
  }
}

// The UI process's counts from one callgrind run of the script, one per dump, in order.
std::vector<double> Bench::callgrind(int side, const fs::path& resources, const std::string& script, const fs::path& out) {
  const auto& program = programs_[side];
  auto folder = sandbox_.root() / ("callgrind-" + program.name);
  std::error_code ec;
  fs::remove_all(folder, ec);
  fs::create_directories(folder);
  fs::create_directories(out);
  spit(folder / "script.js", script);
  pid_t pid = start({"/usr/bin/valgrind", "--tool=callgrind", "--callgrind-out-file=" + (folder / "out.%p").string(),
                     "--dump-after=webkit_script_message_reply_return_error_message", program.path.string(),
                     "--selftest", (folder / "script.js").string(), out.string()},
                    sandbox_.environment(resources), folder / "log");
  if (pid < 0 || !wait(pid, 900).ended || slurp(out / "result.txt") != "done\n") {
    fault("%s did not finish its run under callgrind; its log: %s", program.name.c_str(), (folder / "log").c_str());
    return {};
  }
  std::vector<double> counts;
  for (int n = 1;; ++n) {
    auto dump = slurp(folder / ("out." + std::to_string(pid) + "." + std::to_string(n)));
    auto at = dump.find("\nsummary: ");
    if (at == std::string::npos) break;
    counts.push_back(std::stod(dump.substr(at + 10)));
  }
  return counts;
}

// Instructions per message of the UI process, deterministic where wall clock is not: each
// phase's count less the mark's own, over the phase's messages.
void Bench::instructions(const std::function<fs::path(int side)>& out, const std::string& setup,
                         const std::vector<Phase>& phases) {
  std::fprintf(stderr, "instructions ");
  auto script = countedScript(setup, phases);
  for (int side : {0, 1}) {
    auto counts = callgrind(side, plain_, script, out(side));
    if (counts.size() < phases.size() + 2) continue;
    for (size_t i = 0; i < phases.size(); ++i) {
      if (phases[i].figure.empty()) continue;  // a warm-up
      auto& r = row(phases[i].figure, "");
      (side ? r.baselineCount : r.tiltwickCount).push_back((counts[i + 2] - counts[1]) / phases[i].messages);
    }
    std::fprintf(stderr, ".");
  }
  std::fprintf(stderr, "\n");
}

namespace {

const char* const kGetSequential = "round trip getSettings, 20,000 one after another";
const char* const kGetInFlight = "round trip getSettings, 1,000 in flight";
const char* const kPlayingSequential = "round trip playing off, 20,000 one after another";
const char* const kPlayingInFlight = "round trip playing off, 1,000 in flight";
const char* const kList = "\"list\" of 1,000 tables of 20 KB";
const char* const kSave = "\"save\" of a 5 MB table";

}  // namespace

void Bench::bridge() {
  std::fprintf(stderr, "round trips ");
  rounds(runs(5), [&](int side) -> Figures {
    auto out = sandbox_.root() / "bridge" / programs_[side].name;
    spit(out / "settings.json", R"({"volume":0.8,"flippers":"shift","theme":"night"})");
    auto o = selftest(side, plain_, bridgeScript(), out);
    if (!o.ok) return {};
    auto r = Json::parse(o.result);
    Figures f;
    auto blocks = [&](const char* key, const char* figure) {
      if (r.contains(key)) f.emplace_back(figure, "µs", median(r[key].get<std::vector<double>>()));
    };
    blocks("getSequential", kGetSequential);
    blocks("getInFlight", kGetInFlight);
    blocks("playingSequential", kPlayingSequential);
    blocks("playingInFlight", kPlayingInFlight);
    return f;
  });
  auto sequential = [](const char* body) { return std::string("for (let i = 0; i < 1000; i++) await post(") + body + ");"; };
  auto inFlight = [](const char* body) {
    return std::string("await Promise.all(Array.from({length: 1000}, () => post(") + body + ")));";
  };
  instructions([&](int side) { return sandbox_.root() / "bridge" / programs_[side].name; },
               "const get = {op: 'getSettings'}, playing = {op: 'playing', on: false};\n"
               "for (let i = 0; i < 200; i++) { await post(get); await post(playing); }",
               {{kGetSequential, sequential("get"), 1000},
                {kGetInFlight, inFlight("get"), 1000},
                {kPlayingSequential, sequential("playing"), 1000},
                {kPlayingInFlight, inFlight("playing"), 1000}});
}

void Bench::library() {
  std::fprintf(stderr, "library ");
  for (int side : {0, 1}) tables(sandbox_.root() / "library" / programs_[side].name / "Tables");
  rounds(runs(6), [&](int side) -> Figures {
    auto out = sandbox_.root() / "library" / programs_[side].name;
    auto o = selftest(side, plain_, libraryScript(), out);
    std::error_code ec;
    fs::remove(out / "Tables" / "Big.pinball", ec);
    if (!o.ok) return {};
    auto r = Json::parse(o.result);
    return {{kList, "ms per call", median(r["list"].get<std::vector<double>>())},
            {kSave, "ms per call", median(r["save"].get<std::vector<double>>())}};
  });
  const std::string save = "await post({op: 'save', name: 'Big', json: big, over: true});";
  // The big table is saved after the lists, as in the timed runs, so that they do not list it.
  instructions([&](int side) { return sandbox_.root() / "library" / programs_[side].name; },
               bigTable() + "await post({op: 'list'});",
               {{kList, "for (let i = 0; i < 2; i++) await post({op: 'list'});", 2},
                {"", save, 1},
                {kSave, "for (let i = 0; i < 3; i++) " + save, 3}});
}

// Libraries far beyond the usual, Tiltwick alone (the bare host reads them on its main loop): the
// time of a "list" beside the time `cat` takes to read the same files from a warm cache, the
// longest stall of the main loop while one runs, how long a new table takes to reach the page,
// and the UI process's peak while it lists twelve tables of 60 MiB.
void Bench::large() {
  std::fprintf(stderr, "large libraries ");
  for (int count : {10000, 100000}) {
    auto out = sandbox_.root() / "large" / std::to_string(count);
    smallTables(out / "Tables", count);
    auto tables = (out / "Tables").string();
    auto cat = "cd '" + tables + "' && cat -- *.pinball > /dev/null";
    char label[100];
    auto figure = [&](const char* what) {
      std::snprintf(label, sizeof label, what, count / 1000);
      return std::string(label);
    };
    for (int round = 0; round < runs(3); ++round) {
      auto o = selftest(0, plain_, largeLibraryScript(count), out);
      if (!o.ok) continue;
      auto r = Json::parse(o.result);
      auto& list = row(figure("\"list\" of %d,000 small tables (baseline column: cat of the same files)"), "ms");
      list.tiltwick.push_back(median(r["list"].get<std::vector<double>>()));
      if (count == 10000 && std::system(cat.c_str()) == 0) {  // warm, then timed
        auto t = std::chrono::steady_clock::now();
        if (std::system(cat.c_str()) == 0)
          list.baseline.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t).count());
      }
      row(figure("longest main-loop stall during \"list\" of %d,000"), "ms").tiltwick.push_back(r["stall"]);
      row(figure("a table saved into %d,000 to the page's refreshed list"), "ms").tiltwick.push_back(r["arrived"]);
      std::fprintf(stderr, ".");
    }
    if (count != 100000) continue;
    // Whether a second listing raises the peak the first one set.
    for (int round = 0; round < runs(2); ++round)
      for (int listings : {1, 2}) {
        std::snprintf(label, sizeof label, "UI process peak after %s of 100,000", listings == 1 ? "one listing" : "two listings");
        row(label, "MB").tiltwick.push_back(peakWhile(peakScript(listings), out));
      }
  }
  auto out = sandbox_.root() / "large" / "12x60";
  largeTables(out / "Tables", 12, std::size_t(60) << 20);
  for (int round = 0; round < runs(2); ++round) {
    row("UI process peak while listing 12 tables of 60 MiB", "MB").tiltwick.push_back(peakWhile(peakScript(1), out));
    std::fprintf(stderr, ".");
  }
  std::fprintf(stderr, "\n");
}

// Tiltwick's UI process's peak (VmHWM) over a self-test run of the script in `out`.
double Bench::peakWhile(const std::string& script, const fs::path& out) {
  spit(sandbox_.root() / "script-peak.js", script);
  std::error_code ec;
  fs::remove(out / "result.txt", ec);  // another run's
  pid_t pid = start({programs_[0].path.string(), "--selftest", (sandbox_.root() / "script-peak.js").string(), out.string()},
                    sandbox_.environment(plain_), sandbox_.root() / "peak.log");
  double peak = 0;
  while (pid > 0 && kill(pid, 0) == 0 && !fs::exists(out / "result.txt")) {
    peak = std::max(peak, peakMemory(pid));
    sleep(0.02);
  }
  if (pid > 0) wait(pid, 60);
  if (slurp(out / "result.txt") != "done\n") fault("the peak's run gave no result; its log: %s", (sandbox_.root() / "peak.log").c_str());
  fs::remove(out / "result.txt", ec);
  return peak;
}

// Memory after load, and CPU over 10 s of idling after settling, of the program in its normal
// window and of the web processes it started; with the probe's virtual controller when asked.
Bench::Figures Bench::idle(int side, Controller controller) {
  const auto& program = programs_[side];
  auto settings = sandbox_.data() / "Tiltwick" / "settings.json";
  std::error_code ec;
  fs::remove(settings, ec);
  std::map<std::string, std::string> probe;
  if (controller != Controller::none) {
    probe = {{"LD_PRELOAD", options_.probe.string()}, {"PROBE_OUT", (sandbox_.root() / "probe-idle").string()},
             {"PROBE_PRESSES", "0"}};
    if (controller == Controller::background) probe["PROBE_BACKGROUND"] = "1";
  }
  pid_t pid = start({program.path.string()}, sandbox_.environment(idle_, probe),
                    sandbox_.root() / (program.name + ".log"));
  auto loaded = [&] { return slurp(settings).rfind("loaded", 0) == 0; };
  for (int i = 0; i < 3000 && !loaded(); ++i) sleep(0.01);
  if (pid < 0 || !loaded()) {
    fault("%s did not load its page", program.name.c_str());
    if (pid > 0) stop(pid);
    return {};
  }
  viewed(side, slurp(settings));
  // The probe plugs its controller in half a second after the page's first message, and the
  // host's slow pump takes up to a second to notice it.
  sleep(controller == Controller::none ? 2 : 3.5);
  auto family = descendants(pid);
  auto ui = memory(pid);
  Memory web;
  for (pid_t p : family) {
    auto m = memory(p);
    web.rss += m.rss;
    web.pss += m.pss;
  }
  double percent = busy(pid, 10);
  bool lived = !alive({pid}).empty();
  stop(pid);
  if (!lived) {
    fault("%s ended while idling", program.name.c_str());
    return {};
  }

  if (controller == Controller::background)
    return {{"CPU idle 10 s, all processes, a controller, window in the background", "%", percent}};
  if (controller == Controller::active)
    return {{"UI process RSS, a controller attached", "MB", ui.rss},
            {"CPU idle 10 s, all processes, a controller, window active", "%", percent}};
  return {{"UI process RSS after load", "MB", ui.rss},
          {"UI process PSS after load", "MB", ui.pss},
          {"WebKit child processes RSS", "MB", web.rss},
          {"WebKit child processes PSS", "MB", web.pss},
          {"CPU idle 10 s, all processes, no controller", "%", percent}};
}

void Bench::footprint() {
  std::fprintf(stderr, "footprint ");
  rounds(runs(2), [&](int side) { return idle(side, Controller::none); });
  std::fprintf(stderr, "footprint with a controller ");
  rounds(runs(1), [&](int side) { return idle(side, Controller::active); });
  rounds(runs(1), [&](int side) { return idle(side, Controller::background); });
}

namespace {

double percentile(std::vector<double> v, double q) {
  if (v.empty()) return NAN;
  std::sort(v.begin(), v.end());
  size_t i = size_t(std::ceil(q * double(v.size()))) - 1;
  return v[std::min(i, v.size() - 1)];
}

}  // namespace

// The table editor on the shipped page, Tiltwick alone (the bare host has no library to edit
// from): opening it on a table as large as the check takes, and each frame's repaint while a
// part is dragged there.
void Bench::editor() {
  std::fprintf(stderr, "editor ");
  auto page = sandbox_.root() / "editor";
  fs::create_directories(page);
  if (!fs::exists(page / "web")) fs::create_directory_symlink(options_.web, page / "web");
  for (int round = 0; round < runs(3); ++round) {
    auto o = selftest(0, page, editorScript(), sandbox_.root() / "editor-out");
    if (!o.ok) continue;
    auto r = Json::parse(o.result);
    row("editor: open on a table of every rail the check allows and 500 posts", "ms").tiltwick.push_back(r["open"]);
    row("editor: a drag's repaint on that table, p95 of 150 frames", "ms")
        .tiltwick.push_back(percentile(r["drag"].get<std::vector<double>>(), 0.95));
    std::fprintf(stderr, ".");
  }
  std::fprintf(stderr, "\n");
}

// Button changes of the probe's virtual controller until the page hears of them, and "rumble"
// from the page to its reply.
Bench::Figures Bench::input(int side) {
  const auto& program = programs_[side];
  auto result = sandbox_.root() / ("probe-" + program.name);
  std::error_code ec;
  fs::remove(result, ec);
  std::map<std::string, std::string> probe{{"LD_PRELOAD", options_.probe.string()},
                                           {"PROBE_OUT", result.string()},
                                           {"PROBE_PRESSES", std::to_string(kPresses)}};
  pid_t pid = start({program.path.string()}, sandbox_.environment(pad_, probe), sandbox_.root() / (program.name + ".log"));
  for (int i = 0; i < 6000 && !fs::exists(result); ++i) sleep(0.01);
  if (pid > 0) stop(pid);
  std::vector<double> latency, native, rumble;
  double page = NAN;
  std::istringstream lines(slurp(result));
  for (std::string line; std::getline(lines, line);) {
    std::istringstream in(line);
    std::string kind;
    long long a = 0, b = 0, c = 0;
    in >> kind >> a >> b >> c;
    // The host's part is timed exactly; the page's part is half the way there and back.
    if (kind == "press" && a && b && c) {
      native.push_back((b - a) / 1e6);
      latency.push_back((b - a) / 1e6 + (c - b) / 2e6);
    }
    if (kind == "rumble" && a && b) rumble.push_back((b - a) / 1e3);
    if (kind == "page") page = double(a) / 1e3;
  }
  if (latency.size() < kPresses * 9 / 10)
    fault("%s: %zu of %d button changes reached the page", program.name.c_str(), latency.size(), kPresses);
  if (latency.empty()) return {};
  return {{"input: button change to the page's KR.pad, median", "ms", percentile(latency, 0.5)},
          {"input: button change to the page's KR.pad, 99th percentile", "ms", percentile(latency, 0.99)},
          {"input: button change to KR.pad handed to WebKit, median", "ms", percentile(native, 0.5)},
          {"input: button change to KR.pad handed to WebKit, 99th percentile", "ms", percentile(native, 0.99)},
          {"rumble: arrival to reply in the host, median", "µs", percentile(rumble, 0.5)},
          {"rumble: arrival to reply in the host, 99th percentile", "µs", percentile(rumble, 0.99)},
          {"rumble: page's post to its reply, mean of 1,000", "µs", page}};
}

void Bench::controller() {
  std::fprintf(stderr, "input and rumble ");
  rounds(runs(1), [&](int side) { return input(side); });
}

// CPU of the program and every process it started over `seconds`, in % of one core.
double Bench::busy(pid_t pid, double seconds) {
  auto family = descendants(pid);
  auto used = [&] {
    double s = cpu(pid);
    for (pid_t p : family) s += cpu(p);
    return s;
  };
  double before = used();
  auto begin = std::chrono::steady_clock::now();
  sleep(seconds);
  return (used() - before) / std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count() * 100;
}

// The default game in a normal window: a still page first, then the game page walked through
// its menu in use, its menu left alone (the demo plays), a ball in play, the pause panel and game
// over by bench/page/play.js, which names each phase in the settings text as it begins.
Bench::Figures Bench::phases(int side) {
  const auto& program = programs_[side];
  auto settings = sandbox_.data() / "Tiltwick" / "settings.json";
  auto log = sandbox_.root() / (program.name + ".log");
  auto reached = [&](const std::string& phase, pid_t pid) {
    for (int i = 0; i < 3000; ++i, sleep(0.01))
      if (slurp(settings).rfind(phase, 0) == 0) return true;
    fault("%s: no phase \"%s\" (settings: %.80s)", program.name.c_str(), phase.c_str(), slurp(settings).c_str());
    stop(pid);
    return false;
  };
  std::error_code ec;
  fs::remove(settings, ec);
  Figures f;
  pid_t pid = start({program.path.string()}, sandbox_.environment(idle_), log);
  if (pid < 0 || !reached("loaded", pid)) return f;
  viewed(side, slurp(settings));
  sleep(2);
  f.emplace_back("CPU 10 s, a still page", "%", busy(pid, 10));
  stop(pid);

  fs::remove(settings, ec);
  pid = start({program.path.string()}, sandbox_.environment(game_), log);
  if (pid < 0) return f;
  const std::pair<const char*, const char*> names[] = {{"menu", "CPU 10 s, default game: start menu in use"},
                                                       {"demo", "CPU 10 s, default game: start menu, its demo"},
                                                       {"play", "CPU 10 s, default game: a ball in play"},
                                                       {"paused", "CPU 10 s, default game: paused"},
                                                       {"over", "CPU 10 s, default game: game over"}};
  for (const auto& [phase, figure] : names) {
    if (!reached(phase, pid)) return f;
    if (std::string_view(phase) == "paused") {
      auto frames = Json::parse(slurp(settings).substr(6), nullptr, false);
      if (!frames.is_discarded()) {
        f.emplace_back("frame gap while playing, median", "ms", frames.value("p50", NAN));
        f.emplace_back("frame gap while playing, 95th percentile", "ms", frames.value("p95", NAN));
      }
    }
    sleep(2);
    f.emplace_back(figure, "%", busy(pid, 10));
  }
  stop(pid);
  return f;
}

void Bench::game() {
  std::fprintf(stderr, "default game ");
  rounds(runs(2), [&](int side) { return phases(side); });
}

// Google Benchmark's figures for the program's own hot paths; the bare host has no counterpart.
void Bench::micro() {
  std::fprintf(stderr, "micro-benchmarks\n");
  auto out = sandbox_.root() / "micro.json";
  pid_t pid = start({options_.micro.string(), "--benchmark_format=console", "--benchmark_out_format=json",
                     "--benchmark_out=" + out.string(), "--benchmark_repetitions=" + std::to_string(runs(5)),
                     "--benchmark_report_aggregates_only=false"},
                    sandbox_.environment(plain_), sandbox_.root() / "micro.log");
  auto log = (sandbox_.root() / "micro.log").string();
  auto waited = pid < 0 ? Exit{} : wait(pid, 300);
  if (!waited.ended || waited.status != 0) return fault("the micro-benchmarks did not finish; their log: %s", log.c_str());
  auto report = Json::parse(slurp(out), nullptr, false);
  if (report.is_discarded()) return fault("the micro-benchmarks wrote no report; their log: %s", log.c_str());
  for (const auto& b : report["benchmarks"]) {
    if (b.value("run_type", "") != "iteration") continue;
    auto& r = row("micro: " + b.value("run_name", b.value("name", "")), b.value("time_unit", "ns") + " per call");
    r.tiltwick.push_back(b["real_time"]);
  }
}

// The page's physics alone, in node: ms per tick on each shipped table and on the largest table
// the table check accepts (bench/physics.js). The bare host has no physics of its own.
void Bench::physics() {
  std::fprintf(stderr, "physics ");
  auto out = sandbox_.root() / "physics.txt";
  for (int round = 0; round < runs(3); ++round) {
    pid_t pid = start({"/usr/bin/env", "node", BENCH_PHYSICS}, sandbox_.environment(plain_), out);
    auto waited = pid < 0 ? Exit{} : wait(pid, 300);
    if (!waited.ended || waited.status != 0)
      return fault("bench/physics.js did not finish; its output: %s", out.c_str());
    const std::regex line(R"(^(.*\S)\s+([0-9.]+)\s+([0-9.]+)\s+([0-9]+)$)");
    std::istringstream text(slurp(out));
    for (std::string l; std::getline(text, l);) {
      std::smatch m;
      if (!std::regex_match(l, m, line)) continue;
      row("physics: " + m[1].str() + ", median", "ms per tick").tiltwick.push_back(std::stod(m[2]));
      row("physics: " + m[1].str() + ", 99th percentile", "ms per tick").tiltwick.push_back(std::stod(m[3]));
    }
    std::fprintf(stderr, ".");
  }
  std::fprintf(stderr, "\n");
}

std::optional<Options> parse(int argc, char** argv) {
  Options o;
  std::map<std::string, fs::path*> paths{
      {"--tiltwick", &o.tiltwick}, {"--baseline", &o.baseline}, {"--stamp", &o.stamp}, {"--probe", &o.probe},
      {"--micro", &o.micro}};
  for (int i = 1; i < argc; ++i) {
    std::string key = argv[i];
    if (key == "--quick") o.quick = true;
    else if (key == "--only" && i + 1 < argc) o.only.push_back(argv[++i]);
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
    std::fprintf(stderr, "usage: driver --tiltwick P --baseline P --stamp P --probe P --micro P [--quick] [--only GROUP]...\n");
    return 2;
  }
  signal(SIGPIPE, SIG_IGN);
  bench::Bench b(*options);
  const std::vector<std::pair<std::string, void (bench::Bench::*)()>> groups{
      {"startup", &bench::Bench::startup}, {"bridge", &bench::Bench::bridge},
      {"library", &bench::Bench::library}, {"footprint", &bench::Bench::footprint},
      {"controller", &bench::Bench::controller}, {"game", &bench::Bench::game},
      {"micro", &bench::Bench::micro}, {"physics", &bench::Bench::physics}, {"large", &bench::Bench::large},
      {"editor", &bench::Bench::editor}};
  for (const auto& [name, run] : groups) {
    if (!options->only.empty() && std::find(options->only.begin(), options->only.end(), name) == options->only.end())
      continue;
    auto before = b.rows().size();
    (b.*run)();
    if (b.rows().size() == before) b.fault("%s: no figures", name.c_str());
  }
  char title[400];
  std::snprintf(title, sizeof title,
                "Tiltwick against the bare WebKitGTK host (%ld cores online); ratio: the median of Tiltwick / baseline over rounds",
                sysconf(_SC_NPROCESSORS_ONLN));
  // Figures of two programs painting different numbers of pixels do not compare.
  const auto& viewports = b.viewports();
  if (!viewports[0].empty() && !viewports[1].empty() && viewports[0] != viewports[1])
    b.fault("the viewports differ: Tiltwick %s, baseline %s", viewports[0].c_str(), viewports[1].c_str());
  if (!b.viewports()[0].empty() || !b.viewports()[1].empty()) {
    auto shown = [](const std::string& v) { return v.empty() ? std::string("not seen") : v; };
    std::snprintf(title + std::strlen(title), sizeof title - std::strlen(title), "; viewport: Tiltwick %s, baseline %s",
                  shown(b.viewports()[0]).c_str(), shown(b.viewports()[1]).c_str());
  }
  bench::print(title, b.rows());
  if (b.faults().empty()) return 0;
  std::fprintf(stderr, "\nthe bench failed in %zu places:\n", b.faults().size());
  for (const auto& f : b.faults()) std::fprintf(stderr, "  %s\n", f.c_str());
  return 1;
}
