#pragma once

#include <SDL.h>
#include <glib.h>

#include <atomic>
#include <functional>
#include <memory>
#include <vector>

#include "platform/haptics.h"

namespace tw::sdl {

// The two rumble motors of one controller. Only the main thread touches them; the rumble queue
// reaches them by posting to the main loop, so SDL is called from one thread only.
class Motors : public std::enable_shared_from_this<Motors> {
 public:
  enum Which { low = 1, high = 2 };

  explicit Motors(SDL_GameController* controller) : controller_(controller) {}

  // Whether the controller is still there; any thread may ask.
  bool attached() const { return attached_; }
  // Turns the motors on at the level for the time; a stronger vibration on a motor wins while it lasts.
  void vibrate(int which, float intensity, double seconds);
  // Calls the handler once the controller is gone, or now if it already is.
  void watch(std::weak_ptr<std::function<void()>> stopped);
  // The controller went away: every engine on it has stopped.
  void detach();

 private:
  struct Vibration {
    Uint16 level;
    gint64 end;  // monotonic microseconds
  };
  void apply();

  SDL_GameController* controller_;
  std::atomic<bool> attached_{true};
  std::vector<Vibration> low_, high_;
  guint timer_ = 0;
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
