#include "platform/sdl/haptics.h"

#include <algorithm>
#include <utility>

namespace tw::sdl {

namespace {

constexpr std::int64_t kLongestRumble = 0xFFFF;  // milliseconds SDL accepts at once

std::int64_t now() { return std::int64_t(SDL_GetTicks64()) * 1000; }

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

  Result<void> start() override { return motors_->vibrate(which_, event_.intensity, event_.seconds); }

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
    motors_->watch(stopped_);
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

}  // namespace

Result<void> Motors::vibrate(int which, float intensity, double seconds) {
  if (!controller_) return Failure("the controller is gone");
  Vibration added{level(intensity), now() + std::int64_t(std::max(0.0, seconds) * 1e6)};
  if (which & low) low_.push_back(added);
  if (which & high) high_.push_back(added);
  auto played = apply();
  if (!played) {  // what SDL refused is not playing
    auto same = [added](const Vibration& v) { return v.level == added.level && v.end == added.end; };
    std::erase_if(low_, same);
    std::erase_if(high_, same);
  }
  return played;
}

// Sets each motor to its strongest vibration still playing, and looks again at the next end.
Result<void> Motors::apply() {
  if (!controller_) return Failure("the controller is gone");
  auto at = now();
  auto ended = [at](const Vibration& v) { return v.end <= at; };
  std::erase_if(low_, ended);
  std::erase_if(high_, ended);
  auto levels = strongest(low_, high_, at);
  // SDL itself stops the motors at the last end should the next look come late.
  auto ms = std::clamp<std::int64_t>((levels.last - at + 999) / 1000, 0, kLongestRumble);
  int refused = SDL_GameControllerRumble(controller_, levels.low, levels.high, Uint32(ms));
  // A look already due at the next end stays: most requests end after one that plays.
  if (!due_ || levels.next != dueAt_) {
    main_.cancel(std::exchange(due_, 0));
    dueAt_ = levels.next;
    if (levels.next)
      due_ = main_.after(double((*levels.next - at + 999) / 1000) / 1000, [this] {
        due_ = 0;
        (void)apply();
      });
  }
  if (refused) return Failure(SDL_GetError());
  return {};
}

void Motors::watch(std::weak_ptr<std::function<void()>> stopped) {
  if (!controller_) {
    if (auto fn = stopped.lock()) (*fn)();
    return;
  }
  std::erase_if(stopped_, [](const auto& w) { return w.expired(); });
  stopped_.push_back(std::move(stopped));
}

void Motors::detach() {
  controller_ = nullptr;
  main_.cancel(std::exchange(due_, 0));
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
