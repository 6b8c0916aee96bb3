/*
 * Turns SDL controller events into scripts run in the page, polled by a GLib timer. Each tick
 * drains SDL's queue, where a hot-plug event may open or close the one pad in use, then lets
 * schedule() fit the timer's period to the result. pads() must come first, as it sets the view the
 * scripts run in.
 */
#include "baseline/pads.h"

#include <SDL.h>

#include <algorithm>
#include <string>

namespace baseline {

namespace {

WebKitWebView* page = nullptr;
SDL_GameController* pad = nullptr;
guint timer = 0;
guint interval = 0;

void schedule();

void handle(const SDL_Event& e) {
  switch (e.type) {
    case SDL_CONTROLLERDEVICEADDED:
      if (!pad) pad = SDL_GameControllerOpen(e.cdevice.which);
      break;
    case SDL_CONTROLLERDEVICEREMOVED:
      // An added event carries a device index but a removed one an instance id, so the open pad is
      // matched through its joystick.
      if (pad && SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad)) == e.cdevice.which) {
        SDL_GameControllerClose(pad);
        pad = nullptr;
      }
      break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
      auto name = SDL_GameControllerGetStringForButton(SDL_GameControllerButton(e.cbutton.button));
      if (!name) break;
      auto script = std::string("KR.pad('") + name + "'," + (e.cbutton.state ? "1.0" : "0.0") + ")";
      webkit_web_view_evaluate_javascript(page, script.data(), gssize(script.size()), nullptr, nullptr,
                                          nullptr, nullptr, nullptr);
      break;
    }
  }
}

gboolean pump(gpointer) {
  SDL_Event e;
  while (SDL_PollEvent(&e)) handle(e);
  // A changed period removes the very source being dispatched here; GLib does not revive it for
  // the returned G_SOURCE_CONTINUE.
  schedule();
  return G_SOURCE_CONTINUE;
}

void schedule() {
  guint wanted = pad ? 1 : 1000;
  if (timer && wanted == interval) return;
  if (timer) g_source_remove(timer);
  interval = wanted;
  timer = g_timeout_add(interval, pump, nullptr);
}

}  // namespace

void pads(WebKitWebView* view) {
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) return;
  page = view;
  schedule();
}

void rumble(double left, double right, double ms, const std::function<void(const char*)>& done) {
  if (!pad) return done("none");
  // Scales to SDL's 16-bit range: 0.5 gives 32767, and 1.5 counts as 1.0.
  auto strength = [](double v) { return Uint16(std::clamp(v, 0.0, 1.0) * 0xFFFF); };
  auto length = Uint32(std::clamp(ms, 20.0, 1000.0));
  done(SDL_GameControllerRumble(pad, strength(left), strength(right), length) == 0 ? "ok" : "no");
}

}  // namespace baseline
