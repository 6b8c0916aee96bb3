#pragma once

#include <SDL.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/controllers.h"
#include "platform/queue.h"
#include "platform/watch.h"

namespace tw::sdl {

class Gamepad;

// Where the system shows its input devices: the folder their nodes appear in, and the node of
// a controller (none for a virtual one).
struct Nodes {
  std::filesystem::path folder = "/dev/input";
  std::function<std::string(SDL_GameController*)> of = [](SDL_GameController* controller) {
    const char* path = SDL_GameControllerPath(controller);
    return std::string(path ? path : "");
  };
};

// SDL's game controllers, pumped from the main loop: when a controller's node has input, when
// the folder of nodes changes, every millisecond while a controller without a node is attached
// and the window is active, and rarely otherwise.
class Gamepads : public tw::Controllers {
 public:
  // Starts SDL's controller subsystem alone, pumped through the main queue and the watcher;
  // null when it cannot start.
  static std::unique_ptr<Gamepads> start(Queue& main, Watcher& watcher, Nodes nodes = {});
  ~Gamepads() override;

  // Input reaches the program only while this says its window is active; until then it does not.
  void activeWhen(std::function<bool()> active);

  std::vector<Pad> connected() override;
  void onConnect(std::function<void(Pad)> fn) override;
  void onDisconnect(std::function<void(Pad)> fn) override;

 private:
  Gamepads(Queue& main, Watcher& watcher, Nodes nodes);
  // Pumps SDL once: follows connections, and forwards input while the window is active.
  void pump();
  void add(int index);
  void remove(SDL_JoystickID id);
  void handle(const SDL_Event& event);
  // Pumps at once, and briefly fast: a device node appeared before SDL may have heard of it.
  void hurry();
  int pace() const;
  std::shared_ptr<Gamepad> find(SDL_JoystickID id) const;
  // Keeps a pump due at the pace the controllers and the window ask for.
  void schedule();

  std::function<bool()> active_ = [] { return false; };
  bool wasActive_ = false;
  std::vector<std::shared_ptr<Gamepad>> pads_;
  std::function<void(Pad)> connects_, disconnects_;
  Queue& main_;
  Watcher& watcher_;
  Nodes nodes_;
  std::unique_ptr<Watch> arrivals_;
  Uint64 hurried_ = 0;  // SDL ticks until which the pace stays fast
  Ticket due_ = 0;  // the next pump
  int interval_ = 0;
};

}  // namespace tw::sdl
