#pragma once

#include <SDL.h>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/haptics.h"
#include "platform/queue.h"
#include "platform/sdl/strongest.h"

namespace tw::sdl {

// The two rumble motors of one controller. SDL's rumble returns without waiting for the device,
// so the motors are driven where the rumble queue runs: on the main thread, with SDL's pump.
class Motors {
 public:
  enum Which { low = 1, high = 2 };

  Motors(Queue& main, SDL_GameController* controller) : main_(main), controller_(controller) {}
  ~Motors() { main_.cancel(due_); }

  // Whether the controller is still there.
  bool attached() const { return controller_ != nullptr; }
  // Adds a vibration at the level for the time; fails when SDL refuses to rumble.
  Result<void> vibrate(int which, float intensity, double seconds);
  // Calls the handler once the controller is gone, or now if it already is.
  void watch(std::weak_ptr<std::function<void()>> stopped);
  // The controller went away: every engine on it has stopped.
  void detach();

 private:
  Result<void> apply();

  Queue& main_;
  SDL_GameController* controller_;  // null once the controller is gone
  std::vector<Vibration> low_, high_;
  Ticket due_ = 0;  // the next look at the levels
  std::optional<std::int64_t> dueAt_;  // the end it is for
  std::vector<std::weak_ptr<std::function<void()>>> stopped_;
};

// Vibration through SDL rumble: the left handle is the low-frequency motor, the right handle
// the high-frequency one, the standard locality both.
class Rumbler : public tw::Haptics {
 public:
  explicit Rumbler(std::shared_ptr<Motors> motors) : motors_(std::move(motors)) {}
  std::set<Locality> localities() override;
  std::unique_ptr<tw::Engine> engine(Locality locality) override;

 private:
  std::shared_ptr<Motors> motors_;
};

}  // namespace tw::sdl
