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

namespace {

std::vector<SDL_Joystick*> pads;

SDL_Joystick* plug() {
  SDL_VirtualJoystickDesc desc{};
  desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
  desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
  desc.naxes = SDL_CONTROLLER_AXIS_MAX;
  desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
  desc.name = "Test pad";
  SDL_Joystick* pad = SDL_JoystickOpen(SDL_JoystickAttachVirtualEx(&desc));
  // Triggers rest at the minimum; at the raw middle they would read as half pressed.
  SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_TRIGGERLEFT, SDL_JOYSTICK_AXIS_MIN);
  SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, SDL_JOYSTICK_AXIS_MIN);
  return pad;
}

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
  SDL_JoystickID id = SDL_JoystickInstanceID(pads[0]);
  SDL_JoystickClose(pads[0]);
  for (int i = 0; i < SDL_NumJoysticks(); ++i)
    if (SDL_JoystickGetDeviceInstanceID(i) == id) SDL_JoystickDetachVirtual(i);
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
  for (int i = 0; i < std::atoi(count); ++i) pads.push_back(plug());
  if (!pads.empty()) g_timeout_add(3000, press, nullptr);
  if (!pads.empty()) g_timeout_add(3200, pull, nullptr);
  if (!pads.empty() && std::getenv("TEST_UNPLUG")) g_timeout_add(3500, unplug, nullptr);
  return failed;
}
