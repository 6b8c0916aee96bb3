#pragma once
// An update framework whose controllers record what they are asked.

#include <functional>
#include <vector>

#include "platform/updates.h"

namespace tw::fake {

struct Updates : UpdateController, Updater {
  bool started = false;
  UpdaterDelegate* delegate = nullptr;
  std::vector<MenuItem*> checks;  // the sender of each interactive check
  bool automatic = true;
  bool idle = true;
  bool feed = true;

  void checkForUpdates(MenuItem* sender) override { checks.push_back(sender); }
  Updater& updater() override { return *this; }
  bool automaticallyChecks() override { return automatic; }
  void setAutomaticallyChecks(bool on) override { automatic = on; }
  bool canCheck() override { return idle && feed; }
  bool hasFeed() override { return feed; }
};

struct UpdateFramework : tw::UpdateFramework {
  Updates* last = nullptr;
  std::function<void()> creating;  // runs as a controller is made, to see the state around it

  std::unique_ptr<UpdateController> controller(bool start, UpdaterDelegate& delegate) override {
    if (creating) creating();
    auto made = std::make_unique<Updates>();
    made->started = start;
    made->delegate = &delegate;
    last = made.get();
    return made;
  }
};

}  // namespace tw::fake
