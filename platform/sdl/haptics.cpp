#include "platform/sdl/haptics.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace tw::sdl {

namespace {

constexpr Uint32 kLongestRumble = 0xFFFF;  // milliseconds SDL accepts at once

void onMain(std::function<void()> fn) {
  g_idle_add_full(
      G_PRIORITY_DEFAULT,
      +[](gpointer f) {
        (*static_cast<std::function<void()>*>(f))();
        return G_SOURCE_REMOVE;
      },
      new std::function<void()>(std::move(fn)),
      +[](gpointer f) { delete static_cast<std::function<void()>*>(f); });
}

int motorsOf(Locality locality) {
  switch (locality) {
    case Locality::leftHandle: return Motors::low;
    case Locality::rightHandle: return Motors::high;
    case Locality::standard: break;
  }
  return Motors::low | Motors::high;
}

class Player : public tw::Player {
 public:
  Player(std::shared_ptr<Motors> motors, int which, Event event)
      : motors_(std::move(motors)), which_(which), event_(event) {}

  Result<void> start() override {
    if (!motors_->attached()) return Failure("the controller is gone");
    onMain([m = motors_, which = which_, e = event_] { m->vibrate(which, e.intensity, e.seconds); });
    return {};
  }

 private:
  std::shared_ptr<Motors> motors_;
  int which_;
  Event event_;
};

class Engine : public tw::Engine {
 public:
  Engine(std::shared_ptr<Motors> motors, int which) : motors_(std::move(motors)), which_(which) {}

  // SDL motors make no sound to begin with.
  void hapticsOnly() override {}

  void onStopped(std::function<void()> fn) override {
    stopped_ = std::make_shared<std::function<void()>>(std::move(fn));
    onMain([m = motors_, h = std::weak_ptr(stopped_)] { m->watch(h); });
  }

  // SDL has no haptics service that could be reset.
  void onReset(std::function<void()>) override {}

  Result<void> start() override {
    if (!motors_->attached()) return Failure("the controller is gone");
    return {};
  }

  Result<std::unique_ptr<tw::Player>> player(const Event& event) override {
    return std::make_unique<Player>(motors_, which_, event);
  }

 private:
  std::shared_ptr<Motors> motors_;
  int which_;
  std::shared_ptr<std::function<void()>> stopped_;
};

Uint16 level(float intensity) {
  return static_cast<Uint16>(std::lround(std::clamp(intensity, 0.0f, 1.0f) * 0xFFFF));
}

}  // namespace

void Motors::vibrate(int which, float intensity, double seconds) {
  if (!controller_) return;
  gint64 end = g_get_monotonic_time() + static_cast<gint64>(std::max(0.0, seconds) * 1e6);
  if (which & low) low_.push_back({level(intensity), end});
  if (which & high) high_.push_back({level(intensity), end});
  apply();
}

// Sets each motor to its strongest vibration still playing, and comes back when the next ends.
void Motors::apply() {
  if (timer_) g_source_remove(timer_);
  timer_ = 0;
  if (!controller_) return;
  gint64 now = g_get_monotonic_time();
  auto ended = [now](const Vibration& v) { return v.end <= now; };
  std::erase_if(low_, ended);
  std::erase_if(high_, ended);
  auto strongest = [](const std::vector<Vibration>& list) {
    Uint16 level = 0;
    for (const auto& v : list) level = std::max(level, v.level);
    return level;
  };
  gint64 next = G_MAXINT64, last = now;
  for (const auto* list : {&low_, &high_})
    for (const auto& v : *list) {
      next = std::min(next, v.end);
      last = std::max(last, v.end);
    }
  // SDL stops the motors by itself at the last end; the timer only changes levels in between.
  auto ms = static_cast<Uint32>(std::min<gint64>((last - now + 999) / 1000, kLongestRumble));
  SDL_GameControllerRumble(controller_, strongest(low_), strongest(high_), ms);
  if (next == G_MAXINT64) return;
  timer_ = g_timeout_add_full(
      G_PRIORITY_DEFAULT, static_cast<guint>((next - now + 999) / 1000),
      +[](gpointer p) {
        if (auto m = static_cast<std::weak_ptr<Motors>*>(p)->lock()) {
          m->timer_ = 0;
          m->apply();
        }
        return G_SOURCE_REMOVE;
      },
      new std::weak_ptr<Motors>(weak_from_this()),
      +[](gpointer p) { delete static_cast<std::weak_ptr<Motors>*>(p); });
}

void Motors::watch(std::weak_ptr<std::function<void()>> stopped) {
  if (!attached_) {
    if (auto fn = stopped.lock()) (*fn)();
    return;
  }
  std::erase_if(stopped_, [](const auto& w) { return w.expired(); });
  stopped_.push_back(std::move(stopped));
}

void Motors::detach() {
  attached_ = false;
  controller_ = nullptr;
  if (timer_) g_source_remove(timer_);
  timer_ = 0;
  low_.clear();
  high_.clear();
  for (auto& w : std::exchange(stopped_, {}))
    if (auto fn = w.lock()) (*fn)();
}

std::set<Locality> Rumbler::localities() {
  return {Locality::standard, Locality::leftHandle, Locality::rightHandle};
}

std::unique_ptr<tw::Engine> Rumbler::engine(Locality locality) {
  return std::make_unique<Engine>(motors_, motorsOf(locality));
}

}  // namespace tw::sdl
