// Preloaded into the program in normal mode by the pad tests: plugs in SDL virtual pads as soon
// as the program starts SDL, so they are there before the page is, then plays the player.
//   TEST_PADS    how many pads to plug in
//   TEST_UNPLUG  set: the first pad is pulled out while its A button and the plunger are held
// It calls the program's own SDL and GLib, and links neither.

#include <SDL.h>
#include <dlfcn.h>
#include <glib.h>

#include <cstdlib>
#include <vector>

#include "e2e/virtualpad.h"

namespace {

std::vector<SDL_Joystick*> pads;

gboolean press(gpointer) {
  SDL_JoystickSetVirtualButton(pads[0], SDL_CONTROLLER_BUTTON_A, SDL_PRESSED);
  return G_SOURCE_REMOVE;
}

// Pulls the plunger: the left stick fully down.
gboolean pull(gpointer) {
  SDL_JoystickSetVirtualAxis(pads[0], SDL_CONTROLLER_AXIS_LEFTY, SDL_JOYSTICK_AXIS_MAX);
  return G_SOURCE_REMOVE;
}

gboolean unplug(gpointer) {
  tw::e2e::unplugPad(pads[0]);
  return G_SOURCE_REMOVE;
}

// The page's processes run without this module.
__attribute__((constructor)) void start() { unsetenv("LD_PRELOAD"); }

}  // namespace

extern "C" int SDL_InitSubSystem(Uint32 flags) {
  static auto next = reinterpret_cast<int (*)(Uint32)>(dlsym(RTLD_NEXT, "SDL_InitSubSystem"));
  int failed = next(flags);
  const char* count = std::getenv("TEST_PADS");
  if (failed || !count || !pads.empty()) return failed;
  for (int i = 0; i < std::atoi(count); ++i) pads.push_back(tw::e2e::plugPad("Test pad"));
  if (!pads.empty()) g_timeout_add(3000, press, nullptr);
  if (!pads.empty()) g_timeout_add(3200, pull, nullptr);
  if (!pads.empty() && std::getenv("TEST_UNPLUG")) g_timeout_add(3500, unplug, nullptr);
  return failed;
}
