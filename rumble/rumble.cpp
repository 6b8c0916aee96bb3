/*
 * Turns rumble requests into haptic playback on one target controller. use, lost and play post to
 * the serial queue, where the target and the motors are read and changed without a lock; each
 * posted task holds a shared pointer, so the service outlives its pending work. A request picks
 * its localities, finds or makes a motor for each, starts the engine if it is not running and
 * plays one event. A change of target clears the motors, since their engines came from the former
 * controller.
 */
#include "rumble/rumble.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace tw {

namespace {

constexpr double kShortest = 0.02;
constexpr double kLongest = 1.0;
constexpr float kSharpness = 0.5f;
constexpr std::size_t kRecent = 6;

// NaN fails every comparison, so it lands on the shortest duration too.
double seconds(double ms) {
  // For example, 5 ms becomes 0.005 and is raised to 0.02 s, while 2500 ms becomes 2.5 and is cut
  // to 1 s.
  double s = ms / 1000;
  return std::min(s >= kShortest ? s : kShortest, kLongest);
}

}  // namespace

std::shared_ptr<Rumble> Rumble::make(Serial& queue, Controllers& controllers) {
  return std::shared_ptr<Rumble>(new Rumble(queue, controllers));
}

void Rumble::use(Pad controller) {
  queue_.post([self = shared_from_this(), controller = std::move(controller)]() mutable {
    // Choosing the current target again keeps its motors and their running engines.
    if (self->pad == controller) return;
    self->pad = std::move(controller);
    self->motors.clear();
  });
}

void Rumble::lost(Pad controller) {
  queue_.post([self = shared_from_this(), controller = std::move(controller)] {
    if (!self->pad || self->pad != controller) return;
    self->pad = nullptr;
    // The one that left is skipped in case the list still names it; if no other extended
    // controller is found, the target stays null and play answers "none".
    for (auto& other : self->controllers_.connected())
      if (other != controller && other->extended()) {
        self->pad = other;
        break;
      }
    self->motors.clear();
  });
}

void Rumble::play(float left, float right, double ms,
                  std::move_only_function<void(std::string)> done) {
  queue_.post([self = shared_from_this(), left, right, ms, done = std::move(done)]() mutable {
    done(self->report(left, right, ms));
  });
}

std::string Rumble::report(float left, float right, double ms) {
  if (!pad) return "none";
  auto* haptics = pad->haptics();
  if (!haptics) return "no";
  auto places = haptics->localities();
  std::vector<std::pair<Locality, float>> jobs;
  if (places.contains(Locality::leftHandle) && places.contains(Locality::rightHandle))
    jobs = {{Locality::leftHandle, left}, {Locality::rightHandle, right}};
  else
    jobs = {{Locality::standard, std::fmax(left, right)}};  // a NaN side yields to the other
  double s = seconds(ms);
  bool ok = true;
  // A side that is zero, negative or NaN is skipped and counts as success, so 0 and 0 answer "ok"
  // without starting an engine. A failure on one handle does not keep the other from being tried.
  for (auto [locality, intensity] : jobs)
    if (intensity > 0 && !buzz(*haptics, locality, std::min(intensity, 1.0f), s)) ok = false;
  return ok ? "ok" : "no";
}

bool Rumble::buzz(Haptics& haptics, Locality locality, float intensity, double seconds) {
  auto m = motor(haptics, locality);
  if (!m) return false;
  if (!m->running) {
    if (!m->engine->start()) return fail(locality);
    m->running = true;
  }
  auto player = m->engine->player({intensity, kSharpness, seconds});
  if (!player || !(*player)->start()) return fail(locality);
  // The motor owns its last six players; a seventh drops the oldest, which bounds what a stream of
  // requests can pile up.
  m->recent.push_back(std::move(*player));
  if (m->recent.size() > kRecent) m->recent.pop_front();
  return true;
}

// The locality's motor, made on first use; its engine is started only when it plays.
std::shared_ptr<Motor> Rumble::motor(Haptics& haptics, Locality locality) {
  if (auto it = motors.find(locality); it != motors.end()) return it->second;
  auto engine = haptics.engine(locality);
  if (!engine) return nullptr;
  auto m = std::make_shared<Motor>();
  m->engine = std::move(engine);
  m->engine->hapticsOnly();
  motors[locality] = m;
  // The engine must keep neither this service nor its motor alive.
  auto halt = [rumble = weak_from_this(), motor = std::weak_ptr(m)] {
    if (auto self = rumble.lock())
      self->queue_.post([motor] {
        if (auto m = motor.lock()) m->running = false;
      });
  };
  m->engine->onStopped(halt);
  m->engine->onReset(halt);
  return m;
}

// The next playback at the locality makes a new engine.
bool Rumble::fail(Locality locality) {
  motors.erase(locality);
  return false;
}

}  // namespace tw
