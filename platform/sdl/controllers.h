#pragma once

#include <SDL.h>
#include <glib.h>

#include <atomic>
#include <functional>
#include <memory>
#include <vector>

#include "platform/controllers.h"

namespace tw::sdl {

class Gamepad;

// SDL's game controllers, pumped from the main loop: every millisecond while a controller is
// attached and the window is active, rarely otherwise.
class Gamepads : public tw::Controllers {
 public:
  // Starts SDL's controller subsystem alone; null when it cannot start.
  static std::unique_ptr<Gamepads> start();
  ~Gamepads() override;

  // Input reaches the program only while this says its window is active; until then it does not.
  void activeWhen(std::function<bool()> active);

  std::vector<Pad> connected() override;
  void onConnect(std::function<void(Pad)> fn) override;
  void onDisconnect(std::function<void(Pad)> fn) override;

 private:
  Gamepads();
  // Pumps SDL once: follows connections, and forwards input while the window is active.
  void pump();
  void add(int index);
  void remove(SDL_JoystickID id);
  void handle(const SDL_Event& event);
  std::shared_ptr<Gamepad> find(SDL_JoystickID id) const;
  void publish();
  void schedule();

  std::function<bool()> active_ = [] { return false; };
  bool wasActive_ = false;
  std::vector<std::shared_ptr<Gamepad>> pads_;
  // What connected() hands out, replaced whole so the rumble queue may read it any time.
  std::atomic<std::shared_ptr<const std::vector<Pad>>> list_;
  std::function<void(Pad)> connects_, disconnects_;
  guint timer_ = 0;
  guint interval_ = 0;
};

}  // namespace tw::sdl
