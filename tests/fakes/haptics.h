#pragma once
// Haptics that record every engine, start and vibration, and can fail at any step.

#include <map>
#include <memory>
#include <set>
#include <vector>

#include "platform/haptics.h"

namespace tw::fake {

// What happened to one engine; outlives the engine so the test can read it afterwards.
struct EngineLog {
  Locality locality = Locality::standard;
  bool hapticsOnly = false;
  bool alive = true;
  std::function<void()> stopped, reset;
  int starts = 0;
  std::vector<Event> played;
  int released = 0;  // players let go of
  bool failStart = false, failPlayer = false, failPlay = false;
};

struct Player : tw::Player {
  std::shared_ptr<EngineLog> log;
  Event event;
  Player(std::shared_ptr<EngineLog> l, Event e) : log(std::move(l)), event(e) {}
  ~Player() override { ++log->released; }
  Result<void> start() override {
    if (log->failPlay) return Failure("player did not start");
    log->played.push_back(event);
    return {};
  }
};

struct Engine : tw::Engine {
  std::shared_ptr<EngineLog> log;
  explicit Engine(std::shared_ptr<EngineLog> l) : log(std::move(l)) {}
  ~Engine() override { log->alive = false; }
  void hapticsOnly() override { log->hapticsOnly = true; }
  void onStopped(std::function<void()> fn) override { log->stopped = std::move(fn); }
  void onReset(std::function<void()> fn) override { log->reset = std::move(fn); }
  Result<void> start() override {
    ++log->starts;
    if (log->failStart) return Failure("engine did not start");
    return {};
  }
  Result<std::unique_ptr<tw::Player>> player(const Event& e) override {
    if (log->failPlayer) return Failure("no player");
    return std::make_unique<Player>(log, e);
  }
};

struct Haptics : tw::Haptics {
  std::set<Locality> places{Locality::standard, Locality::leftHandle, Locality::rightHandle};
  std::set<Locality> unmakeable;
  std::vector<std::shared_ptr<EngineLog>> made;
  // Failures that engines made from now on start with.
  EngineLog next;

  std::set<Locality> localities() override { return places; }
  std::unique_ptr<tw::Engine> engine(Locality l) override {
    if (unmakeable.contains(l)) return nullptr;
    auto log = std::make_shared<EngineLog>(next);
    log->locality = l;
    made.push_back(log);
    return std::make_unique<Engine>(log);
  }
  // The engines made for the locality, oldest first.
  std::vector<std::shared_ptr<EngineLog>> at(Locality l) const {
    std::vector<std::shared_ptr<EngineLog>> out;
    for (const auto& m : made)
      if (m->locality == l) out.push_back(m);
    return out;
  }
};

}  // namespace tw::fake
