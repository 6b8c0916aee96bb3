#pragma once
// A web view that records what it is asked and lets the test finish the calls.

#include <deque>
#include <string>
#include <vector>

#include "platform/web.h"

namespace tw::fake {

struct Call {
  std::string body;
  Value args;
  std::move_only_function<void(Result<Value>)> done;
};

struct Web : tw::Web {
  std::vector<std::string> evaluated;
  std::deque<Call> calls;
  std::deque<std::move_only_function<void(Result<std::string>)>> snapshots;
  int reloads = 0;
  std::vector<std::filesystem::path> loads;
  std::vector<Edit> edits;
  std::vector<bool> accelerated;

  void evaluate(const std::string& script) override { evaluated.push_back(script); }
  void call(const std::string& body, const Value& args,
            std::move_only_function<void(Result<Value>)> done) override {
    calls.push_back({body, args, std::move(done)});
  }
  void snapshot(std::move_only_function<void(Result<std::string>)> done) override {
    snapshots.push_back(std::move(done));
  }
  void reload() override { ++reloads; }
  void load(const std::filesystem::path& file) override { loads.push_back(file); }
  void edit(Edit command) override { edits.push_back(command); }
  void accelerate(bool on) override { accelerated.push_back(on); }

  // Completes the oldest pending call with the outcome.
  void finish(Result<Value> outcome) {
    auto call = std::move(calls.front());
    calls.pop_front();
    call.done(std::move(outcome));
  }
};

}  // namespace tw::fake
