#pragma once
// The software-update framework: a controller with an interactive check, its updater with the
// automatic-check setting, and the one question the updater asks its delegate.

#include <memory>
#include <optional>
#include <string>

#include "platform/menu.h"

namespace tw {

struct Updater {
  virtual ~Updater() = default;
  // Whether the updater checks for updates on its own schedule; the framework keeps the setting.
  virtual bool automaticallyChecks() = 0;
  // Switches the scheduled checks on or off and remembers that for later runs.
  virtual void setAutomaticallyChecks(bool on) = 0;
  // Whether a check could start now: false while one is running, and when there is no feed.
  virtual bool canCheck() = 0;
  // Whether there is a feed to check at all.
  virtual bool hasFeed() = 0;
};

// What the updater asks the program. Called on the main thread.
struct UpdaterDelegate {
  virtual ~UpdaterDelegate() = default;
  // The feed location for this updater, asked before every check; none leaves it to the
  // framework's own configuration.
  virtual std::optional<std::string> feedLocation(Updater& updater) = 0;
  // Whether the user is in the middle of something that what a scheduled check found must not
  // interrupt; the updater holds it until this turns false.
  virtual bool busy(Updater& updater) = 0;
};

struct UpdateController {
  virtual ~UpdateController() = default;
  // Checks for updates now and shows the user what it found, also when nothing is newer.
  virtual void checkForUpdates(MenuItem* sender) = 0;
  // The updater this controller drives.
  virtual Updater& updater() = 0;
};

struct UpdateFramework {
  virtual ~UpdateFramework() = default;
  // The standard controller with the framework's own user interface; with start true its
  // updater begins its schedule at once. The delegate outlives the controller.
  virtual std::unique_ptr<UpdateController> controller(bool start, UpdaterDelegate& delegate) = 0;
};

}  // namespace tw
