#pragma once
// Vibrates the controller the player uses when the page asks for it.

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "platform/controllers.h"
#include "platform/haptics.h"
#include "platform/queue.h"

namespace tw {

// The engine of one locality of the rumble target, with what it is playing.
struct Motor {
  std::unique_ptr<Engine> engine;
  bool running = false;
  std::deque<std::unique_ptr<Player>> recent;  // oldest first
};

// Its state lives on its own serial queue; callers only post work there and never wait. The
// controllers are asked which are connected on that queue and reports are given there, so it
// runs on the main thread.
class Rumble : public std::enable_shared_from_this<Rumble> {
 public:
  static std::shared_ptr<Rumble> make(Serial& queue, Controllers& controllers);

  // Makes the controller the rumble target.
  void use(Pad controller);
  // Forgets the controller that disconnected if it is the target, taking the next one.
  void lost(Pad controller);
  // Vibrates the target: left and right intensities, a duration in milliseconds; done gets
  // "ok", "no" or "none" on the service's queue, in the order the requests were made.
  void play(float left, float right, double ms, std::move_only_function<void(std::string)> done);

 private:
  Rumble(Serial& queue, Controllers& controllers) : queue_(queue), controllers_(controllers) {}

  std::string report(float left, float right, double ms);
  bool buzz(Haptics& haptics, Locality locality, float intensity, double seconds);
  std::shared_ptr<Motor> motor(Haptics& haptics, Locality locality);
  bool fail(Locality locality);

  Serial& queue_;
  Controllers& controllers_;
  Pad pad;
  std::map<Locality, std::shared_ptr<Motor>> motors;
};

}  // namespace tw
