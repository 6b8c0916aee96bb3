// The default page's sound as a player hears it: a PulseAudio server of the test's own, with a
// null sink, takes what WebKit plays, and a scripted game is recorded from the sink's monitor
// with parec. The page names each phase in the settings text as it begins.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstring>
#include <cstdint>
#include <map>
#include <thread>

#include "e2e/run.h"

// Records a whole scripted game in one go and judges the recording by numbers. The server, then
// the recorder, then the program are started in that order, each wait making sure the one before
// is up, since a phase can only be placed in a recording that is already running. While the script
// plays, the test polls the settings text and pairs each new phase name with the number of samples
// recorded so far. Those pairs later cut the recording into phases: loudness and peak decide on
// music and silence, and the spectrum and envelope of each effect decide whether effects can be
// told apart.
extern char** environ;

namespace tw::e2e {
namespace {

// Samples per second asked of parec, not the sink's own 48000. Sample offsets, FFT frequencies and
// envelope slices are all computed from it.
constexpr int kRate = 24000;

// A child process started with extra environment entries and standard output to a file, ended
// by its process id.
class Child {
 public:
  // Merges the environment through a map, so an extra entry replaces an inherited one of the same
  // name instead of standing beside it. Standard error goes to the output path with ".log" added.
  Child(std::vector<std::string> argv, const std::map<std::string, std::string>& extra, const std::filesystem::path& out) {
    std::map<std::string, std::string> vars;
    for (char** e = environ; *e; ++e) {
      std::string entry = *e;
      auto eq = entry.find('=');
      if (eq != std::string::npos) vars[entry.substr(0, eq)] = entry.substr(eq + 1);
    }
    for (const auto& [k, v] : extra) vars[k] = v;
    std::vector<std::string> envText;
    for (const auto& [k, v] : vars) envText.push_back(k + "=" + v);
    // These hold bare pointers into argv and envText, so both must be complete before the pointers
    // are taken and stay untouched until the spawn returns.
    std::vector<char*> args, envp;
    for (auto& a : argv) args.push_back(a.data());
    args.push_back(nullptr);
    for (auto& e : envText) envp.push_back(e.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, (out.string() + ".log").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // posix_spawnp reports failure by its return value and may leave the pid undefined, so 0 is
    // stored for started() and stop() to rely on.
    if (posix_spawnp(&pid_, args[0], &actions, nullptr, args.data(), envp.data()) != 0) pid_ = 0;
    posix_spawn_file_actions_destroy(&actions);
  }
  ~Child() { stop(); }
  // A copy would signal and reap the same process a second time.
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;

  bool started() const { return pid_ != 0; }

  // Asks with SIGTERM, waits about 2 s (200 times 10 ms), then kills. Calling it again does
  // nothing, so the destructor may follow an explicit stop().
  void stop() {
    if (!pid_) return;
    kill(pid_, SIGTERM);
    int status = 0;
    for (int i = 0; i < 200 && waitpid(pid_, &status, WNOHANG) == 0; ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // If the loop already reaped the child, this call returns -1 rather than 0 and the kill is
    // skipped, so a process id that is no longer ours is not signalled.
    if (waitpid(pid_, &status, WNOHANG) == 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, &status, 0);
    }
    pid_ = 0;
  }

 private:
  pid_t pid_ = 0;
};

// Looks in three fixed folders and does not consult PATH.
bool installed(const char* program) {
  for (const char* dir : {"/usr/bin", "/bin", "/usr/local/bin"})
    if (access((std::string(dir) + "/" + program).c_str(), X_OK) == 0) return true;
  return false;
}

// A recording as samples from -1 to 1.
std::vector<float> samples(const std::filesystem::path& file) {
  std::string raw = slurp(file);
  // Two bytes make a sample; the division drops an odd last byte, which a recorder stopped in
  // mid-write could leave.
  std::vector<float> out(raw.size() / 2);
  for (size_t i = 0; i < out.size(); ++i) {
    int16_t v;
    std::memcpy(&v, raw.data() + 2 * i, 2);
    out[i] = float(v) / 32768.0f;
  }
  return out;
}

// Leaves out the given seconds at the start: 0.6 s drops 14400 samples. A recording shorter than
// that gives an empty one.
std::vector<float> from(const std::vector<float>& s, double seconds) {
  size_t at = std::min(s.size(), size_t(seconds * kRate));
  return {s.begin() + long(at), s.end()};
}

float peak(const std::vector<float>& s) {
  float p = 0;
  for (float v : s) p = std::max(p, std::fabs(v));
  return p;
}

double rms(const std::vector<float>& s) {
  double sum = 0;
  for (float v : s) sum += double(v) * v;
  return s.empty() ? 0 : std::sqrt(sum / double(s.size()));
}

// In-place radix-2 transform without scaling; the size must be a power of two.
void fft(std::vector<std::complex<double>>& a) {
  const size_t n = a.size();
  // Puts the entries in bit-reversed order, with j counting in reversed bits: for n = 8, i = 1, 2,
  // 3 gives j = 4, 2, 6. Swapping only when i < j keeps a pair from being swapped back.
  for (size_t i = 1, j = 0; i < n; ++i) {
    size_t bit = n >> 1;
    for (; j & bit; bit >>= 1) j ^= bit;
    j ^= bit;
    if (i < j) std::swap(a[i], a[j]);
  }
  // Each pass joins neighbouring transforms of len / 2 entries into one of len, with u stepping
  // through the powers of the root w.
  for (size_t len = 2; len <= n; len <<= 1) {
    std::complex<double> w = std::polar(1.0, -2 * M_PI / double(len));
    for (size_t i = 0; i < n; i += len) {
      std::complex<double> u = 1;
      for (size_t k = 0; k < len / 2; ++k, u *= w) {
        auto x = a[i + k], y = a[i + k + len / 2] * u;
        a[i + k] = x + y;
        a[i + k + len / 2] = x - y;
      }
    }
  }
}

// What an effect sounds like, in two halves: its spectrum in 16 bands a third of an octave or
// more wide (from 60 Hz), and its envelope in 24 slices of 40 ms from its onset, each summing to 1.
struct Print {
  std::vector<double> spectrum, envelope;
};

// Measures from the first sample of at least 0.01, so the pause before the effect does not shift
// the envelope. Silence leaves both halves all zero.
Print print(const std::vector<float>& s) {
  Print p{std::vector<double>(16), std::vector<double>(24)};
  size_t onset = 0;
  while (onset < s.size() && std::fabs(s[onset]) < 0.01f) ++onset;
  // Windows of 1024 samples, about 43 ms, overlap by half and are Hann weighted to limit leakage
  // between bands. Fewer than 1024 samples after the onset leave the spectrum zero.
  const size_t n = 1024;
  for (size_t at = onset; at + n <= s.size(); at += n / 2) {
    std::vector<std::complex<double>> a(n);
    for (size_t i = 0; i < n; ++i) a[i] = s[at + i] * (0.5 - 0.5 * std::cos(2 * M_PI * double(i) / double(n)));
    fft(a);
    for (size_t k = 1; k < n / 2; ++k) {
      double f = double(k) * kRate / double(n);
      // 2.2 bands to the octave: 480 Hz is 3 octaves above 60 Hz, 3 * 2.2 = 6.6, so band 6. Band
      // 15 also takes everything above it, as the highest bins would reach 16.
      int band = std::clamp(int(std::log2(std::max(f, 60.0) / 60.0) * 2.2), 0, 15);
      p.spectrum[size_t(band)] += std::norm(a[k]);
    }
  }
  for (size_t i = onset; i < s.size(); ++i) {
    // 24000 / 25 = 960 samples are 40 ms. The 24 slices cover 0.96 s; what follows counts in the
    // spectrum alone.
    size_t slice = (i - onset) / (kRate / 25);
    if (slice < p.envelope.size()) p.envelope[slice] += double(s[i]) * s[i];
  }
  // Dividing by the sum takes loudness out, so prints compare shape only; the test for zero avoids
  // a division by zero on silence.
  for (auto* v : {&p.spectrum, &p.envelope}) {
    double sum = 0;
    for (double x : *v) sum += x;
    for (double& x : *v) x = sum > 0 ? x / sum : 0;
  }
  return p;
}

// Sum of absolute differences: 0 for equal prints, at most 2 from each half, so 4 for two sounds
// with nothing in common.
double apart(const Print& a, const Print& b) {
  double d = 0;
  for (size_t i = 0; i < a.spectrum.size(); ++i) d += std::fabs(a.spectrum[i] - b.spectrum[i]);
  for (size_t i = 0; i < a.envelope.size(); ++i) d += std::fabs(a.envelope[i] - b.envelope[i]);
  return d;
}

// Each name serves as the event type given to sound.play, as the phase name after "fx " and as the
// key of its print.
const char* kEffects[] = {"flip", "bumper", "sling", "target", "lane", "spinner", "path", "saucer", "drain", "saved",
                          "kickback", "lock", "multiball", "jackpot", "extraBall", "warning", "tilt", "mode",
                          "modeDone", "over", "highScore"};

TEST(Sound, MusicEffectsAndSilenceAsHeard) {
  if (!installed("pulseaudio") || !installed("parec")) GTEST_SKIP() << "pulseaudio and parec are not installed";
  Sandbox s;
  s.shippedPage();
  auto pulse = s.root() / "pulse", socket = pulse / "native";
  std::filesystem::create_directories(pulse);
  std::filesystem::permissions(pulse, std::filesystem::perms::owner_all);
  std::map<std::string, std::string> pulseEnv = {{"HOME", s.root().string()}, {"XDG_RUNTIME_DIR", pulse.string()},
                                                 {"PULSE_RUNTIME_PATH", pulse.string()}, {"PULSE_STATE_PATH", pulse.string()}};
  // With -n no default configuration script is loaded, so the two modules named here are the whole
  // setup; the idle time of -1 keeps the server up while no client is connected.
  Child server({"pulseaudio", "-n", "--daemonize=no", "--use-pid-file=no", "--exit-idle-time=-1", "--disable-shm=yes",
                "--system=no", "-L", "module-native-protocol-unix auth-anonymous=1 socket=" + socket.string(),
                "-L", "module-null-sink sink_name=rec rate=48000 channels=2"},
               pulseEnv, pulse / "server.out");
  ASSERT_TRUE(server.started());
  for (int i = 0; i < 500 && !std::filesystem::exists(socket); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  ASSERT_TRUE(std::filesystem::exists(socket)) << slurp(pulse / "server.out.log");
  s.env["PULSE_SERVER"] = "unix:" + socket.string();
  // Fixes the levels that the thresholds below are measured at. The script's marks replace this
  // text in the same file, and the polling loop ignores it because it does not begin with "phase
  // ".
  spit(s.out() / "settings.json", R"({"volume": 0.8, "music": 0.6})");

  std::string effects;
  for (const char* e : kEffects) effects += std::string("'") + e + "', ";
  // Each mark is awaited before its action, so a sound falls in its own phase. The effects list
  // ends with a second 'bumper', marked "fx bumper again", to show how far apart two playings of
  // one effect land. An effect's phase lasts about 1.75 s, longer than the envelope's 0.96 s.
  auto script = std::string(R"(
    const mark = name => post({op: 'setSettings', json: 'phase ' + name});
    const key = code => { dispatchEvent(new KeyboardEvent('keydown', {code})); dispatchEvent(new KeyboardEvent('keyup', {code})); };
    const app = TW.app.view;
    await until(() => document.querySelector('#tables .card'));
    document.querySelector('#tables .card button.primary').click();
    await until(() => app.game?.ticks > 20);
    const g = app.game;
    await sleep(500);
    await mark('waiting');
    await sleep(3500);
    await mark('paused');
    key('KeyP');
    await sleep(2500);
    await mark('resumed');
    key('KeyP');
    await sleep(300);
    await mark('background');
    dispatchEvent(new Event('blur'));
    await sleep(2500);
    await mark('resumed again');
    document.getElementById('resume').click();
    TW.app.multiball();
    await mark('multiball');
    for (let i = 0; i < 60; i++) {
      TW.app.report([{type: 'bumper', index: i % g.table.bumpers.length, force: 1}, {type: 'sling', index: i % 2, force: 1}]);
      if (i % 15 === 0) TW.app.jackpot();
      if (i % 3 === 0) TW.app.report([{type: 'flip', side: 'left'}, {type: 'target', index: 0, force: 1}]);
      await sleep(100);
    }
    await mark('over');
    key('Escape');
    document.getElementById('to-menu').click();
    document.getElementById('dialog-yes').click();
    const table = g.table, sound = TW.app.sound;
    // The context held still by the pause starts again with a sound, which takes a moment.
    sound.play({type: 'ball'}, {table});
    await sleep(1500);
    const heard = new Set();
    for (const type of [)") + effects + R"('bumper']) {
      await mark('fx ' + type + (heard.has(type) ? ' again' : ''));
      heard.add(type);
      await sleep(250);
      sound.play({type, index: 0, force: 0.8, spins: 4, count: 2}, {table});
      await sleep(1500);
    }
    await mark('done');
    return 'ok';
  )";

  // One recording of the whole run; each phase named in the settings text is where the recording
  // stood when its name appeared.
  auto file = s.root() / "sink.raw";
  // One raw channel without a header lets the file's size give the sample count directly; the
  // short latency keeps that count close to what is being played.
  Child recorder({"parec", "--device=rec.monitor", "--format=s16le", "--rate=" + std::to_string(kRate), "--channels=1",
                  "--latency-msec=20", "--raw"},
                 {{"PULSE_SERVER", "unix:" + socket.string()}, {"HOME", s.root().string()}}, file);
  ASSERT_TRUE(recorder.started());
  auto recorded = [&] {
    std::error_code ec;
    auto size = std::filesystem::file_size(file, ec);
    return ec ? size_t(0) : size_t(size / 2);
  };
  for (int i = 0; i < 500 && !recorded(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  ASSERT_GT(recorded(), 0u) << "the sink's monitor records nothing";
  pid_t program = s.start({"--selftest", s.script(script).string(), s.out().string()});
  ASSERT_NE(program, 0);
  std::vector<std::pair<std::string, size_t>> marks;
  // The script's own sleeps add up to about 55 s, so the limit leaves room for loading.
  auto begun = std::chrono::steady_clock::now();
  while (std::chrono::steady_clock::now() - begun < std::chrono::seconds(110)) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    if (waitpid(program, nullptr, WNOHANG) == program) break;
    std::string text = slurp(s.out() / "settings.json");
    // Passes over text that is no mark and a mark already noted. Phase names must therefore
    // differ, or two phases in a row would merge and later ones replace earlier ones in the map.
    if (text.rfind("phase ", 0) != 0 || (!marks.empty() && text.substr(6) == marks.back().first)) continue;
    marks.emplace_back(text.substr(6), recorded());
    if (marks.back().first == "done") break;
  }
  // Stopped before the file is read, so the recording no longer grows.
  recorder.stop();
  auto o = s.wait(program, 30);
  ASSERT_EQ(o.result, "ok\n") << o.log;
  auto all = samples(file);
  std::map<std::string, std::vector<float>> phases;
  // A phase ends where the next begins: marks at 48000 and 132000 give 3.5 s. The last mark,
  // "done", only closes the one before. Clamping to the samples read keeps the ranges valid.
  for (size_t i = 0; i + 1 < marks.size(); ++i) {
    size_t a = std::min(marks[i].second, all.size()), b = std::min(marks[i + 1].second, all.size());
    phases[marks[i].first] = std::vector<float>(all.begin() + long(a), all.begin() + long(std::max(a, b)));
  }

  auto waiting = from(phases["waiting"], 1.0), multiball = phases["multiball"];
  std::printf("music while the ball waits: rms %.4f; multiball: rms %.4f, peak %.3f\n", rms(waiting), rms(multiball),
              peak(multiball));
  EXPECT_GT(rms(waiting), 0.004) << "no music while the ball waits";
  EXPECT_GT(rms(multiball), rms(waiting) * 1.2) << "the multiball is no louder than the waiting ball";
  EXPECT_LT(peak(multiball), 0.95f) << "the multiball clips";
  for (const char* quiet : {"paused", "background"}) {
    // The mark comes just before the pause or blur, so the first 0.6 s may still hold sound.
    auto rest = from(phases[quiet], 0.6);
    // An empty recording would pass as silent, so more than a second must remain of the 1.9 s or
    // so expected.
    EXPECT_GT(rest.size(), size_t(kRate)) << quiet;
    EXPECT_LT(peak(rest), 0.002f) << quiet << " is not silent";
  }

  std::map<std::string, Print> prints;
  for (const char* e : kEffects) {
    auto rec = phases[std::string("fx ") + e];
    EXPECT_GT(peak(rec), 0.02f) << e << " is not heard";
    prints[e] = print(rec);
  }
  // The same effect twice lands close; any two different ones land further apart than that.
  double twin = apart(prints["bumper"], print(phases["fx bumper again"])), nearest = 1e9;
  std::string pair;
  for (const auto& [a, pa] : prints)
    for (const auto& [b, pb] : prints) {
      // Takes each pair once and skips an effect against itself, which would be 0 apart.
      if (a >= b) continue;
      if (double d = apart(pa, pb); d < nearest) { nearest = d; pair = a + " and " + b; }
    }
  std::printf("nearest two effects: %s, %.3f apart; the same one twice: %.3f\n", pair.c_str(), nearest, twin);
  EXPECT_GT(nearest, 0.3) << pair << " sound alike";
  // With the nearest two 0.5 apart, the repeated bumper must land within 0.25 of the first.
  EXPECT_LT(twin, nearest / 2) << "the same effect twice sounds unlike itself";
}

}  // namespace
}  // namespace tw::e2e
