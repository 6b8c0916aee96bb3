#pragma once
// Runs the real program in a sandbox of its own: HOME and every XDG folder in a temporary folder,
// and a resource folder holding the test's own page.

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace tw::e2e {

// What every script of these tests starts with, a self-test's and a test page's alike: post(body)
// sends to the native side, sleep(ms) waits, and until(test, ms, what) waits for test() to hold,
// failing after ms (20 s unless told) with an Error that says what it waited for (the test's own
// text unless told).
inline constexpr std::string_view kPrelude = R"(
  const post = body => window.webkit.messageHandlers.kickrail.postMessage(body);
  const sleep = ms => new Promise(r => setTimeout(r, ms));
  const until = async (test, ms = 20000, what = String(test)) => {
    for (const t0 = performance.now(); !test(); await sleep(20))
      if (performance.now() - t0 > ms) throw new Error('waited ' + ms + ' ms for ' + what);
    return true;
  };
)";

struct Outcome {
  int status = -1;     // exit status, or -1 when killed after the time limit
  std::string result;  // result.txt, empty when there is none
  bool wrote = false;  // whether result.txt exists
  std::string log;     // standard error
  std::vector<std::string> lines;  // the program's own log lines, without the libraries' chatter
  double seconds = 0;  // wall time from start to exit
};

std::string slurp(const std::filesystem::path& file);
void spit(const std::filesystem::path& file, const std::string& text);

class Sandbox {
 public:
  Sandbox();
  ~Sandbox();

  const std::filesystem::path& root() const { return root_; }
  std::filesystem::path out() const { return root_ / "out"; }
  std::filesystem::path web() const { return root_ / "resources" / "web"; }
  // Where the stand-in file manager notes each folder it was asked to show, one a line.
  std::filesystem::path revealed() const { return root_ / "revealed.txt"; }

  // Writes a file of the page's folder.
  void page(const std::string& name, const std::string& html);
  // Puts the shipped page in place of the stand-in one.
  void shippedPage();
  // Writes the self-test script, the prelude and then the text, and returns where it is.
  std::filesystem::path script(const std::string& text);
  // Runs "--selftest script out" with the script text after the prelude.
  Outcome selftest(const std::string& script, double limit = 60);
  // Runs the program with these arguments.
  Outcome run(const std::vector<std::string>& args, double limit = 60);
  // Runs any command in the sandbox's environment, with TILTWICK naming the program.
  Outcome command(std::vector<std::string> argv, double limit = 60);
  // Starts the program with these arguments without waiting for it; 0 when it cannot start.
  pid_t start(const std::vector<std::string>& args);
  // Waits for the program start() began, killing it when it runs on for the limit in seconds.
  Outcome wait(pid_t pid, double limit = 60);

  std::map<std::string, std::string> env;  // extra environment entries

 private:
  pid_t spawn(std::vector<std::string> argv);

  std::filesystem::path root_;
  std::chrono::steady_clock::time_point started_;
};

// The Wayland compositor's socket the tests run on, when they run on one.
std::optional<std::filesystem::path> waylandSocket();
bool onWayland();
// Whether windows can be maximised, made full screen and minimised: a compositor, or an X11
// window manager (Xvfb alone has none).
bool windowManager();

// The WM_CLASS of every window on the X display, each as its instance and class joined by a space.
std::set<std::string> windowClasses();

// A page with a KR whose readiness resolves at once, and the prelude for its scripts.
std::string readyPage(const std::string& body = "");

}  // namespace tw::e2e
