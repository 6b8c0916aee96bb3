#pragma once
// Menu actions and the menu items that ask the program whether they are enabled.

#include <optional>

namespace tw {

// What a menu row does; each action is routed to the object that handles it.
enum class Action {
  about,
  checkForUpdates,
  toggleAutoUpdates,
  hide,
  terminate,
  undo,
  redo,
  cut,
  copy,
  paste,
  selectAll,
  miniaturize,
  close,
  toggleFullScreen,
};

// A menu item being validated as its menu opens.
struct MenuItem {
  virtual ~MenuItem() = default;
  // The item's action, if it has one.
  virtual std::optional<Action> action() const = 0;
  // Shows or clears the item's check mark.
  virtual void setState(bool on) = 0;
};

}  // namespace tw
