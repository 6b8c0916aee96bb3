// Measurement aid, never part of the program: preloaded into Tiltwick, it plugs in an SDL
// virtual controller a few seconds after start, optionally presses its A button over and over
// from a thread of its own at random moments, and times each press until the program hands
// "KR.pad('a',...)" to WebKit.
//
//   PROBE_PAD         set to plug a controller in at all
//   PROBE_PRESSES     number of presses to time (0: only plug the controller in)
//   PROBE_BACKGROUND  set to take the keyboard focus away from the window, as another program would

#include <SDL.h>
#include <dlfcn.h>
#include <gio/gio.h>
#include <glib.h>

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <random>
#include <thread>
#include <vector>

namespace {

SDL_Joystick* joystick;
int presses;
std::atomic<gint64> sentAt;
std::mutex mutex;
std::vector<gint64> latencies;

void report() {
  std::sort(latencies.begin(), latencies.end());
  auto at = [](double q) { return latencies[std::min(latencies.size() - 1, size_t(q * latencies.size()))]; };
  std::fprintf(stderr, "probe: %zu presses, latency median %.3f ms, p99 %.3f ms, max %.3f ms\n",
               latencies.size(), at(0.5) / 1000.0, at(0.99) / 1000.0, latencies.back() / 1000.0);
}

// Presses at random phases against the program's pump, waiting for each to arrive.
void pressAway() {
  std::mt19937 random(42);
  std::uniform_int_distribution<int> jitter(0, 5000);
  bool down = false;
  for (int i = 0; i < presses; ++i) {
    usleep(20000 + jitter(random));
    down = !down;
    sentAt = g_get_monotonic_time();
    SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_A, down ? SDL_PRESSED : SDL_RELEASED);
    for (int w = 0; w < 1000 && sentAt; ++w) usleep(100);
  }
  std::lock_guard lock(mutex);
  report();
}

// Through the X libraries the program has loaded already.
void unfocus() {
  using Display = void*;
  auto display = reinterpret_cast<Display (*)()>(dlsym(RTLD_DEFAULT, "gdk_x11_get_default_xdisplay"));
  auto focus = reinterpret_cast<int (*)(Display, unsigned long, int, unsigned long)>(
      dlsym(RTLD_DEFAULT, "XSetInputFocus"));
  auto flush = reinterpret_cast<int (*)(Display)>(dlsym(RTLD_DEFAULT, "XFlush"));
  if (!display || !focus || !flush) return (void)std::fprintf(stderr, "probe: no X to unfocus\n");
  focus(display(), 0 /* None */, 0 /* RevertToNone */, 0 /* CurrentTime */);
  flush(display());
}

gboolean plug(gpointer) {
  if (std::getenv("PROBE_BACKGROUND")) unfocus();
  SDL_VirtualJoystickDesc desc{};
  desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
  desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
  desc.naxes = SDL_CONTROLLER_AXIS_MAX;
  desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
  desc.name = "Probe pad";
  desc.Rumble = +[](void*, Uint16, Uint16) { return 0; };
  joystick = SDL_JoystickOpen(SDL_JoystickAttachVirtualEx(&desc));
  SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_TRIGGERLEFT, SDL_JOYSTICK_AXIS_MIN);
  SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, SDL_JOYSTICK_AXIS_MIN);
  std::fprintf(stderr, "probe: virtual controller %s\n", joystick ? "plugged in" : SDL_GetError());
  if (presses > 0) g_timeout_add(1000, +[](gpointer) -> gboolean {
    std::thread(pressAway).detach();
    return G_SOURCE_REMOVE;
  }, nullptr);
  return G_SOURCE_REMOVE;
}

__attribute__((constructor)) void start() {
  if (!std::getenv("PROBE_PAD")) return;
  if (std::filesystem::read_symlink("/proc/self/exe").filename() != "tiltwick") return;
  if (const char* n = std::getenv("PROBE_PRESSES")) presses = std::atoi(n);
  g_timeout_add(3000, plug, nullptr);
}

}  // namespace

extern "C" void webkit_web_view_evaluate_javascript(void* view, const char* script, gssize length,
                                                    const char* world, const char* source,
                                                    GCancellable* cancel, GAsyncReadyCallback done,
                                                    gpointer data) {
  if (gint64 at = sentAt; at && std::strncmp(script, "KR.pad('a',", 11) == 0) {
    std::lock_guard lock(mutex);
    latencies.push_back(g_get_monotonic_time() - at);
    sentAt = 0;
  }
  using Fn = decltype(&webkit_web_view_evaluate_javascript);
  static auto next = reinterpret_cast<Fn>(dlsym(RTLD_NEXT, "webkit_web_view_evaluate_javascript"));
  next(view, script, length, world, source, cancel, done, data);
}
