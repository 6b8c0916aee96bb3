#pragma once
// Controller vibration: one engine per actuator location, playing continuous events.

#include <functional>
#include <memory>
#include <set>

#include "platform/value.h"

namespace tw {

// Where on the controller a vibration is felt; standard is the platform's default (all of it).
enum class Locality { standard, leftHandle, rightHandle };

// One continuous vibration that starts at once.
struct Event {
  float intensity = 0;
  float sharpness = 0;
  double seconds = 0;
};

struct Player {
  virtual ~Player() = default;
  // Starts the vibration now; releasing the player afterwards does not stop it.
  virtual Result<void> start() = 0;
};

struct Engine {
  virtual ~Engine() = default;
  // Makes the engine play vibrations only, never sound.
  virtual void hapticsOnly() = 0;
  // Installs the handler the system calls, on any thread, when it stopped the engine.
  virtual void onStopped(std::function<void()> fn) = 0;
  // Installs the handler the system calls, on any thread, after its haptics service was reset.
  virtual void onReset(std::function<void()> fn) = 0;
  // Starts the engine so that its players can play.
  virtual Result<void> start() = 0;
  // A player of a pattern holding the one event; fails when the pattern or the player fails.
  virtual Result<std::unique_ptr<Player>> player(const Event& event) = 0;
};

struct Haptics {
  virtual ~Haptics() = default;
  // The localities the controller can vibrate; fixed.
  virtual std::set<Locality> localities() = 0;
  // A new engine for the locality, or null when none can be made.
  virtual std::unique_ptr<Engine> engine(Locality locality) = 0;
};

}  // namespace tw
