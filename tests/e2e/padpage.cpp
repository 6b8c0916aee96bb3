// Preloaded into the program in normal mode by the page's pad tests: plugs in TEST_PADS SDL
// virtual pads as soon as the program starts SDL, and lets the page's script work them by
// posting {op: "pad", pad, name, value} (a button or the left stick's vertical axis, as the page
// hears them) or {op: "pad", pad, name: "unplug"}. The program answers those posts as unknown.
// It calls the program's own SDL, GLib and WebKit, and links none of them.

#include <SDL.h>
#include <dlfcn.h>
#include <webkit2/webkit2.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "e2e/virtualpad.h"

namespace {

std::vector<SDL_Joystick*> pads;

const std::map<std::string, SDL_GameControllerButton> kButtons{
    {"a", SDL_CONTROLLER_BUTTON_A},           {"b", SDL_CONTROLLER_BUTTON_B},
    {"x", SDL_CONTROLLER_BUTTON_X},           {"y", SDL_CONTROLLER_BUTTON_Y},
    {"start", SDL_CONTROLLER_BUTTON_START},   {"back", SDL_CONTROLLER_BUTTON_BACK},
    {"lb", SDL_CONTROLLER_BUTTON_LEFTSHOULDER}, {"rb", SDL_CONTROLLER_BUTTON_RIGHTSHOULDER},
    {"up", SDL_CONTROLLER_BUTTON_DPAD_UP},    {"down", SDL_CONTROLLER_BUTTON_DPAD_DOWN},
    {"dleft", SDL_CONTROLLER_BUTTON_DPAD_LEFT}, {"dright", SDL_CONTROLLER_BUTTON_DPAD_RIGHT},
};

void unplug(SDL_Joystick*& pad) {
  tw::e2e::unplugPad(pad);
  pad = nullptr;
}

JSCValue* field(JSCValue* body, const char* name) { return jsc_value_object_get_property(body, name); }

std::string text(JSCValue* body, const char* name) {
  JSCValue* v = field(body, name);
  std::string s;
  if (jsc_value_is_string(v)) {
    char* c = jsc_value_to_string(v);
    s = c;
    g_free(c);
  }
  g_object_unref(v);
  return s;
}

double number(JSCValue* body, const char* name) {
  JSCValue* v = field(body, name);
  double n = jsc_value_is_number(v) ? jsc_value_to_double(v) : 0;
  g_object_unref(v);
  return n;
}

gboolean arrived(GSignalInvocationHint*, guint count, const GValue* values, gpointer) {
  if (count < 2) return TRUE;
  auto* body = JSC_VALUE(g_value_get_object(&values[1]));
  if (!body || !jsc_value_is_object(body) || text(body, "op") != "pad") return TRUE;
  auto at = size_t(number(body, "pad"));
  if (at >= pads.size() || !pads[at]) return TRUE;
  auto name = text(body, "name");
  double value = number(body, "value");
  if (name == "unplug") unplug(pads[at]);
  else if (name == "ly")  // the page's "up" is SDL's negative y
    SDL_JoystickSetVirtualAxis(pads[at], SDL_CONTROLLER_AXIS_LEFTY, Sint16(std::lround(-value * 32767)));
  else if (kButtons.contains(name))
    SDL_JoystickSetVirtualButton(pads[at], kButtons.at(name), value > 0.5 ? SDL_PRESSED : SDL_RELEASED);
  return TRUE;
}

gboolean hook(gpointer) {
  guint id = g_signal_lookup("script-message-with-reply-received", WEBKIT_TYPE_USER_CONTENT_MANAGER);
  if (id) g_signal_add_emission_hook(id, 0, arrived, nullptr, nullptr);
  return G_SOURCE_REMOVE;
}

// The page's processes run without this module.
__attribute__((constructor)) void start() {
  unsetenv("LD_PRELOAD");
  g_idle_add(hook, nullptr);
}

}  // namespace

extern "C" int SDL_InitSubSystem(Uint32 flags) {
  static auto next = reinterpret_cast<int (*)(Uint32)>(dlsym(RTLD_NEXT, "SDL_InitSubSystem"));
  int failed = next(flags);
  const char* count = std::getenv("TEST_PADS");
  if (failed || !count || !pads.empty()) return failed;
  for (int i = 0; i < std::atoi(count); ++i) pads.push_back(tw::e2e::plugPad("Page test pad"));
  return failed;
}
