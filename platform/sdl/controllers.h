#pragma once

#include <SDL.h>

#include <functional>
#include <memory>
#include <vector>

#include "platform/controllers.h"
#include "platform/queue.h"

namespace tw::sdl {

class Gamepad;

// SDL's game controllers, pumped from the main loop: every millisecond while a controller is
// attached and the window is active, rarely otherwise.
class Gamepads : public tw::Controllers {
 public:
  // Starts SDL's controller subsystem alone, pumped through the main queue; null when it
  // cannot start.
  static std::unique_ptr<Gamepads> start(Queue& main);
  ~Gamepads() override;

  // Input reaches the program only while this says its window is active; until then it does not.
  void activeWhen(std::function<bool()> active);

  std::vector<Pad> connected() override;
  void onConnect(std::function<void(Pad)> fn) override;
  void onDisconnect(std::function<void(Pad)> fn) override;

 private:
  explicit Gamepads(Queue& main);
  // Pumps SDL once: follows connections, and forwards input while the window is active.
  void pump();
  void add(int index);
  void remove(SDL_JoystickID id);
  void handle(const SDL_Event& event);
  std::shared_ptr<Gamepad> find(SDL_JoystickID id) const;
  // Keeps a pump due at the pace the controllers and the window ask for.
  void schedule();

  std::function<bool()> active_ = [] { return false; };
  bool wasActive_ = false;
  std::vector<std::shared_ptr<Gamepad>> pads_;
  std::function<void(Pad)> connects_, disconnects_;
  Queue& main_;
  std::shared_ptr<Gamepads*> self_;  // held weakly by the pumps queued, so none outlives this
  unsigned due_ = 0;                 // the one queued pump that still counts
  bool armed_ = false;
  int interval_ = 0;
};

}  // namespace tw::sdl
