#include "app/app.h"

namespace tw {

void App::checkForUpdates(MenuItem* sender) {
  if (updates) updates->checkForUpdates(sender);
}

void App::toggleAutoUpdates(MenuItem*) {
  if (!updates) return;
  auto& updater = updates->updater();
  updater.setAutomaticallyChecks(!updater.automaticallyChecks());
}

bool App::validateMenuItem(MenuItem& item) {
  auto action = item.action();
  if (action == Action::toggleAutoUpdates) {
    item.setState(updates && updates->updater().automaticallyChecks());
    // Without a feed the setting would switch nothing on.
    return updates && updates->updater().hasFeed();
  }
  if (action == Action::checkForUpdates) return updates && updates->updater().canCheck();
  return true;
}

std::optional<std::string> App::feedLocation(Updater&) {
  return ports_.defaults.text(feedOverrideKey);
}

// A game in play is never interrupted by what a scheduled check found.
bool App::busy(Updater&) { return playing; }

}  // namespace tw
