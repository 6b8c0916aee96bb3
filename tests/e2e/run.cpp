/*
 * Gives each end-to-end test a temporary folder tree and runs programs inside it with an
 * environment that points there. The blocking calls go from selftest through run and command to
 * spawn and then wait; start stops after spawn, so a test can act on the live process before it
 * calls wait itself. A Sandbox has one start time, one stderr.txt and one result.txt, which each
 * spawn resets, so a run must be waited for before the next one starts.
 */
#include "e2e/run.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <X11/Xlib.h>
#include <X11/Xatom.h>
#include <X11/Xutil.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <thread>

extern char** environ;

namespace tw::e2e {

// A file that is missing or cannot be opened gives an empty string, so callers that must tell it
// from an empty file check for existence separately.
std::string slurp(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Replaces earlier contents. The stream is a temporary, so the text is flushed and the file closed
// before the function returns.
void spit(const std::filesystem::path& file, const std::string& text) {
  std::filesystem::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << text;
}

// KR comes before the body so that scripts in the body already find it, with a ready promise that
// is resolved from the start.
std::string readyPage(const std::string& body) {
  return "<!doctype html><meta charset=utf-8><script>" + std::string(kPrelude) +
         "window.KR={app:{ready:Promise.resolve()},openFile(){},pad(){},padHere(){},padGone(){}};</script>" +
         body;
}

// With WAYLAND_DISPLAY=wayland-0 and XDG_RUNTIME_DIR=/run/user/1000 this gives
// /run/user/1000/wayland-0; an absolute value is used as it is. Whether the socket exists is not
// checked.
std::optional<std::filesystem::path> waylandSocket() {
  const char* display = std::getenv("WAYLAND_DISPLAY");
  if (!display || !*display) return std::nullopt;
  std::filesystem::path socket = display;
  if (socket.is_relative()) {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (!runtime) return std::nullopt;
    socket = std::filesystem::path(runtime) / socket;
  }
  return socket;
}

bool onWayland() { return waylandSocket().has_value(); }

bool windowManager() {
  if (onWayland()) return true;
  auto* display = XOpenDisplay(nullptr);
  if (!display) return false;
  // A window manager that follows the EWMH names its check window on the root window.
  Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", True), type = None;
  int format = 0;
  unsigned long count = 0, left = 0;
  unsigned char* data = nullptr;
  // The atom is None if nobody on this display has created it yet. The count matters because the
  // call also returns Success when the property is absent.
  bool found = check != None &&
               XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False, XA_WINDOW, &type,
                                  &format, &count, &left, &data) == Success &&
               count == 1;
  if (data) XFree(data);
  XCloseDisplay(display);
  return found;
}

// Walks the whole window tree and collects "name class" strings; windows with the same pair give
// one entry, and no display gives an empty set.
std::set<std::string> windowClasses() {
  std::set<std::string> seen;
  auto* display = XOpenDisplay(nullptr);
  if (!display) return seen;
  auto visit = [&](auto& self, ::Window window) -> void {
    XClassHint hint{};
    if (XGetClassHint(display, window, &hint)) {
      seen.insert(std::string(hint.res_name ? hint.res_name : "") + " " + (hint.res_class ? hint.res_class : ""));
      XFree(hint.res_name);
      XFree(hint.res_class);
    }
    ::Window root, parent, *children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(display, window, &root, &parent, &children, &count)) return;
    for (unsigned i = 0; i < count; ++i) self(self, children[i]);
    if (children) XFree(children);
  };
  // Other tests' windows come and go during the walk; one gone is skipped, not fatal.
  auto* previous = XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
  visit(visit, DefaultRootWindow(display));
  // X errors arrive late, so the queue is drained while the ignoring handler is still set; Xlib's
  // default handler would end the test program.
  XSync(display, False);
  XSetErrorHandler(previous);
  XCloseDisplay(display);
  return seen;
}

Sandbox::Sandbox() {
  std::string pattern = (std::filesystem::temp_directory_path() / "tiltwick-e2e-XXXXXX").string();
  root_ = mkdtemp(pattern.data());
  for (auto* sub : {"home", "data", "config", "state", "cache", "runtime", "out", "resources/web"})
    std::filesystem::create_directories(root_ / sub);
  // The XDG base directory specification wants the runtime folder accessible to its owner alone.
  std::filesystem::permissions(root_ / "runtime", std::filesystem::perms::owner_all);
  spit(root_ / "pulse-client.conf", "autospawn = no\n");
  // Folders are shown by a stand-in that notes them, never by the desktop's file manager.
  spit(root_ / "data" / "applications" / "tiltwick-test-folders.desktop",
       "[Desktop Entry]\nType=Application\nName=Folders\nNoDisplay=true\nMimeType=inode/directory;\n"
       "Exec=/bin/sh -c 'echo \"$1\" >> \"$0\"' " + revealed().string() + " %u\n");
  // Makes the entry above the handler for folders. Its shell gets revealed() as $0 and the
  // folder's URI as $1, so each folder shown adds a line to that file.
  spit(root_ / "config" / "mimeapps.list",
       "[Default Applications]\ninode/directory=tiltwick-test-folders.desktop\n");
}

Sandbox::~Sandbox() {
  // Errors go into ec because an exception must not leave a destructor. A linked web folder loses
  // only its link, since remove_all does not follow symlinks.
  std::error_code ec;
  std::filesystem::remove_all(root_, ec);
}

void Sandbox::page(const std::string& name, const std::string& html) { spit(web() / name, html); }

void Sandbox::shippedPage() {
  // The constructor made a real folder here, and the link needs the name free. Pages written
  // earlier are lost, and a later page() would write through the link into TILTWICK_WEB_DIR.
  std::filesystem::remove_all(web());
  std::filesystem::create_directory_symlink(TILTWICK_WEB_DIR, web());
}

std::filesystem::path Sandbox::script(const std::string& text) {
  auto file = root_ / "script.js";
  spit(file, std::string(kPrelude) + text);
  return file;
}

Outcome Sandbox::selftest(const std::string& text, double limit) {
  return run({"--selftest", script(text).string(), out().string()}, limit);
}

Outcome Sandbox::run(const std::vector<std::string>& args, double limit) {
  std::vector<std::string> argv{TILTWICK_PROGRAM_PATH};
  argv.insert(argv.end(), args.begin(), args.end());
  return command(std::move(argv), limit);
}

Outcome Sandbox::command(std::vector<std::string> argv, double limit) {
  return wait(spawn(std::move(argv)), limit);
}

pid_t Sandbox::start(const std::vector<std::string>& args) {
  std::vector<std::string> argv{TILTWICK_PROGRAM_PATH};
  argv.insert(argv.end(), args.begin(), args.end());
  return spawn(std::move(argv));
}

pid_t Sandbox::spawn(std::vector<std::string> argText) {
  std::map<std::string, std::string> vars;
  for (char** e = environ; *e; ++e) {
    std::string entry = *e;
    auto eq = entry.find('=');
    std::string key = entry.substr(0, eq);
    // Drops every XDG_ variable, also those not set again below, so that the desktop's own
    // settings stay out of the run.
    if (key == "HOME" || key.rfind("XDG_", 0) == 0 || key == "DBUS_SESSION_BUS_ADDRESS") continue;
    vars[key] = entry.substr(eq + 1);
  }
  vars["HOME"] = (root_ / "home").string();
  vars["XDG_DATA_HOME"] = (root_ / "data").string();
  vars["XDG_CONFIG_HOME"] = (root_ / "config").string();
  vars["XDG_STATE_HOME"] = (root_ / "state").string();
  vars["XDG_CACHE_HOME"] = (root_ / "cache").string();
  vars["XDG_RUNTIME_DIR"] = (root_ / "runtime").string();
  if (auto socket = waylandSocket()) {
    // The program's runtime folder stays its own; the compositor's socket is linked into it.
    auto name = socket->filename();
    std::error_code ec;
    // A second spawn in the same Sandbox finds the link already there; ec keeps that from
    // throwing.
    std::filesystem::create_symlink(*socket, root_ / "runtime" / name, ec);
    vars["WAYLAND_DISPLAY"] = name.string();
  }
  vars["TILTWICK_RESOURCES"] = (root_ / "resources").string();
  vars["NO_AT_BRIDGE"] = "1";
  // No session bus unless a test brings its own: without an address GLib would start one.
  vars["DBUS_SESSION_BUS_ADDRESS"] = "unix:path=" + (root_ / "no-bus").string();
  vars["TILTWICK"] = TILTWICK_PROGRAM_PATH;
  // No sound server unless a test brings its own: a client would start one that outlives the test.
  vars["PULSE_CLIENTCONFIG"] = (root_ / "pulse-client.conf").string();
  // Applied last, so a test's own entries win over the defaults above.
  for (const auto& [k, v] : env) vars[k] = v;

  std::vector<std::string> envText;
  for (const auto& [k, v] : vars) envText.push_back(k + "=" + v);
  // The pointers lead into the strings themselves, so argText and envText must stay unchanged
  // until the spawn call. The closing null ends the list, as exec requires.
  auto pointers = [](std::vector<std::string>& v) {
    std::vector<char*> p;
    for (auto& s : v) p.push_back(s.data());
    p.push_back(nullptr);
    return p;
  };
  auto argv = pointers(argText);
  auto envp = pointers(envText);

  auto logFile = root_ / "stderr.txt";
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 2, logFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  // Relative arguments, such as a script name, are therefore looked up in the Sandbox's root.
  posix_spawn_file_actions_addchdir_np(&actions, root_.c_str());
  std::error_code ec;
  // Removes the last run's result, so that wrote speaks for this run only.
  std::filesystem::remove(out() / "result.txt", ec);

  started_ = std::chrono::steady_clock::now();
  pid_t pid = 0;
  if (posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0) pid = 0;
  posix_spawn_file_actions_destroy(&actions);
  return pid;
}

// The limit counts from this call, but seconds counts from the spawn. A process ended by a signal,
// such as a test's own SIGKILL, gives status -1; one killed here at the limit leaves status and
// seconds at their initial values.
Outcome Sandbox::wait(pid_t pid, double limit) {
  Outcome outcome;
  if (pid == 0) return outcome;
  int status = 0;
  auto since = [](auto start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  };
  auto waiting = std::chrono::steady_clock::now();
  while (true) {
    pid_t done = waitpid(pid, &status, WNOHANG);
    if (done == pid) {
      outcome.seconds = since(started_);
      outcome.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
      break;
    }
    if (since(waiting) > limit) {
      kill(pid, SIGKILL);
      // Blocks until the killed process is reaped, so no zombie remains and its output is final
      // before it is read.
      waitpid(pid, &status, 0);
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  outcome.log = slurp(root_ / "stderr.txt");
  std::istringstream lines(outcome.log);
  for (std::string line; std::getline(lines, line);)
    if (line.rfind("Tiltwick: ", 0) == 0) outcome.lines.push_back(line);
  outcome.wrote = std::filesystem::exists(out() / "result.txt");
  outcome.result = slurp(out() / "result.txt");
  return outcome;
}

}  // namespace tw::e2e
