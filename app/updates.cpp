#include "app/app.h"

namespace tw {

// There is no update controller yet: both update rows stay disabled and unchecked.
bool App::validateMenuItem(MenuItem& item) {
  auto action = item.action();
  if (action == Action::toggleAutoUpdates) {
    item.setState(false);
    return false;
  }
  return action != Action::checkForUpdates;
}

void App::checkForUpdates() {}

void App::toggleAutoUpdates() {}

}  // namespace tw
