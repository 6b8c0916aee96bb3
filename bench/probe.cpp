// Measurement aid, never part of either program: preloaded into a host (Tiltwick or the
// baseline) in normal mode, it plugs in an SDL virtual controller once the page has posted its
// first message, and notes on CLOCK_MONOTONIC
//   - for each change of the controller's A button: when it was made, when the host handed
//     "KR.pad('a',…)" to WebKit, and when the page's echo of that call arrived back;
//   - for each "rumble" message: when it arrived and when the host answered it.
// It writes them to PROBE_OUT once the page posts "done". It calls the host's own WebKit and
// SDL, and links neither.
//   PROBE_OUT         the file for the figures, an absolute path; without one the probe does nothing
//   PROBE_PRESSES     button changes to time; 0 only plugs the controller in
//   PROBE_BACKGROUND  takes the keyboard focus from the window, as another program would

#include <SDL.h>
#include <dlfcn.h>
#include <time.h>
#include <unistd.h>
#include <webkit2/webkit2.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace {

struct Press {
  long long made = 0, handed = 0, echoed = 0;
};

struct Rumble {
  WebKitScriptMessageReply* reply = nullptr;
  long long arrived = 0, answered = 0;
};

const char* out = nullptr;  // constant-initialized: set before any dynamic initializer runs
int presses = 0;
bool plugged = false;
SDL_Joystick* joystick = nullptr;

std::mutex mutex;  // the press thread and the main thread share what follows
std::vector<Press> made;
std::atomic<bool> pending = false;
std::vector<Rumble> rumbles;

long long now() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return t.tv_sec * 1'000'000'000LL + t.tv_nsec;
}

// Whole or not at all: the benchmark reads the file as soon as it is there.
void write(double pageMicroseconds) {
  std::lock_guard lock(mutex);
  auto part = std::string(out) + ".part";
  FILE* f = std::fopen(part.c_str(), "w");
  if (!f) return;
  for (const auto& p : made) std::fprintf(f, "press %lld %lld %lld\n", p.made, p.handed, p.echoed);
  for (const auto& r : rumbles) std::fprintf(f, "rumble %lld %lld\n", r.arrived, r.answered);
  std::fprintf(f, "page %lld\n", static_cast<long long>(pageMicroseconds * 1000));
  std::fclose(f);
  std::rename(part.c_str(), out);
}

// Changes the button at random moments against the host's pump, one change at a time.
void press() {
  std::mt19937 random(8);
  std::uniform_int_distribution<int> pause(2000, 6000);  // µs
  bool down = false;
  int lost = 0;  // changes in a row that never reached the page
  for (int i = 0; i < presses; ++i) {
    usleep(pause(random));
    down = !down;
    {
      std::lock_guard lock(mutex);
      made.push_back({now(), 0, 0});
    }
    pending = true;
    SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_A, down ? SDL_PRESSED : SDL_RELEASED);
    for (int w = 0; w < 4000 && pending; ++w) usleep(50);
    // A host that forwards nothing gets no rumble requests either: report what there is.
    lost = pending.exchange(false) ? lost + 1 : 0;
    if (lost == 20) return write(0);
  }
}

// Through the X libraries the host has loaded already.
void unfocus() {
  using Display = void*;
  auto display = reinterpret_cast<Display (*)()>(dlsym(RTLD_DEFAULT, "gdk_x11_get_default_xdisplay"));
  auto focus = reinterpret_cast<int (*)(Display, unsigned long, int, unsigned long)>(dlsym(RTLD_DEFAULT, "XSetInputFocus"));
  auto flush = reinterpret_cast<int (*)(Display)>(dlsym(RTLD_DEFAULT, "XFlush"));
  if (!display || !focus || !flush) return;
  focus(display(), 0 /* None */, 0 /* RevertToNone */, 0 /* CurrentTime */);
  flush(display());
}

gboolean plug(gpointer) {
  if (std::getenv("PROBE_BACKGROUND")) unfocus();
  // A host without SDL has no controllers to plug in.
  if (!dlsym(RTLD_DEFAULT, "SDL_JoystickAttachVirtualEx")) return write(0), G_SOURCE_REMOVE;
  SDL_VirtualJoystickDesc desc{};
  desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
  desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
  desc.naxes = SDL_CONTROLLER_AXIS_MAX;
  desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
  desc.name = "Probe pad";
  desc.Rumble = +[](void*, Uint16, Uint16) { return 0; };
  joystick = SDL_JoystickOpen(SDL_JoystickAttachVirtualEx(&desc));
  if (!joystick) return G_SOURCE_REMOVE;
  // A trigger axis at its raw middle would read as half pressed.
  SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_TRIGGERLEFT, SDL_JOYSTICK_AXIS_MIN);
  SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, SDL_JOYSTICK_AXIS_MIN);
  // Both hosts notice a new controller within a second of their slow pump.
  if (presses > 0) g_timeout_add(1500, +[](gpointer) -> gboolean {
    std::thread(press).detach();
    return G_SOURCE_REMOVE;
  }, nullptr);
  return G_SOURCE_REMOVE;
}

std::string op(JSCValue* body) {
  if (!body || !jsc_value_is_object(body)) return {};
  JSCValue* v = jsc_value_object_get_property(body, "op");
  std::string text;
  if (jsc_value_is_string(v)) {
    char* s = jsc_value_to_string(v);
    text = s;
    g_free(s);
  }
  g_object_unref(v);
  return text;
}

double number(JSCValue* body, const char* name) {
  JSCValue* v = jsc_value_object_get_property(body, name);
  double n = jsc_value_is_number(v) ? jsc_value_to_double(v) : 0;
  g_object_unref(v);
  return n;
}

gboolean arrived(GSignalInvocationHint*, guint count, const GValue* values, gpointer) {
  if (count < 3) return TRUE;
  long long at = now();
  auto* body = JSC_VALUE(g_value_get_object(&values[1]));
  auto name = op(body);
  auto* reply = static_cast<WebKitScriptMessageReply*>(g_value_get_boxed(&values[2]));
  if (!plugged) {
    plugged = true;
    g_timeout_add(500, plug, nullptr);
  }
  if (name == "echo" && pending) {
    std::lock_guard lock(mutex);
    made.back().echoed = at;
    pending = false;
  } else if (name == "rumble") {
    std::lock_guard lock(mutex);
    rumbles.push_back({reply, at, 0});
  } else if (name == "done") {
    write(number(body, "us"));
  }
  return TRUE;
}

gboolean hook(gpointer) {
  guint id = g_signal_lookup("script-message-with-reply-received", WEBKIT_TYPE_USER_CONTENT_MANAGER);
  if (id) g_signal_add_emission_hook(id, 0, arrived, nullptr, nullptr);
  return G_SOURCE_REMOVE;
}

bool host() {
  char exe[4096];
  ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
  if (n <= 0) return false;
  exe[n] = 0;
  const char* name = std::strrchr(exe, '/');
  name = name ? name + 1 : exe;
  return std::strcmp(name, "tiltwick") == 0 || std::strcmp(name, "baseline") == 0;
}

__attribute__((constructor)) void start() {
  // An absolute file name only: its ".part" then goes beside it, never into whatever folder the
  // host was started in.
  const char* file = std::getenv("PROBE_OUT");
  if (!file || file[0] != '/' || file[std::strlen(file) - 1] == '/' || !host()) return;
  out = file;
  if (const char* n = std::getenv("PROBE_PRESSES")) presses = std::atoi(n);
  unsetenv("LD_PRELOAD");  // the web processes run without the probe
  g_idle_add(hook, nullptr);
}

}  // namespace

extern "C" void webkit_web_view_evaluate_javascript(WebKitWebView* view, const char* script, gssize length,
                                                    const char* world, const char* source,
                                                    GCancellable* cancel, GAsyncReadyCallback done,
                                                    gpointer data) {
  if (pending && std::strncmp(script, "KR.pad('a',", 11) == 0) {
    std::lock_guard lock(mutex);
    if (!made.back().handed) made.back().handed = now();
  }
  using Fn = decltype(&webkit_web_view_evaluate_javascript);
  static auto next = reinterpret_cast<Fn>(dlsym(RTLD_NEXT, "webkit_web_view_evaluate_javascript"));
  next(view, script, length, world, source, cancel, done, data);
}

extern "C" void webkit_script_message_reply_return_value(WebKitScriptMessageReply* reply, JSCValue* value) {
  {
    std::lock_guard lock(mutex);
    for (auto it = rumbles.rbegin(); it != rumbles.rend(); ++it)
      if (it->reply == reply && !it->answered) {
        it->answered = now();
        break;
      }
  }
  using Fn = decltype(&webkit_script_message_reply_return_value);
  static auto next = reinterpret_cast<Fn>(dlsym(RTLD_NEXT, "webkit_script_message_reply_return_value"));
  next(reply, value);
}
