#pragma once
// Game controllers: their extended gamepad profile and their arrival and departure.

#include <functional>
#include <memory>
#include <vector>

namespace tw {

struct Haptics;

// The elements of the extended gamepad profile that the program reads.
enum class Element {
  leftShoulder,
  rightShoulder,
  leftTrigger,
  rightTrigger,
  buttonA,
  buttonB,
  buttonX,
  buttonY,
  buttonMenu,
  buttonOptions,
  dpadUp,
  dpadDown,
  dpadLeft,
  dpadRight,
  rightThumbstickLeft,
  rightThumbstickRight,
  rightThumbstickUp,
  leftThumbstickY,
  leftThumbstickX,
  rightThumbstickY,
};

// Gets an element's new value: 0 to 1 for a button, -1 to 1 (up and right positive) for an axis.
using Changed = std::function<void(float)>;

struct Button {
  virtual ~Button() = default;
  // Installs the callback for every change of the button's analog value, replacing the last one.
  virtual void onChange(Changed fn) = 0;
  // Asks the system to leave the button's presses to the program instead of acting on them.
  virtual void disableGestures() = 0;
};

struct Axis {
  virtual ~Axis() = default;
  // Installs the callback for every change of the axis value, replacing the last one.
  virtual void onChange(Changed fn) = 0;
};

struct Profile {
  virtual ~Profile() = default;
  // The button input of a button element, or null when the controller lacks it.
  virtual Button* button(Element element) = 0;
  // The axis input of an axis element, or null when the controller lacks it.
  virtual Axis* axis(Element element) = 0;
};

// One controller; the object is its identity for as long as anyone holds it.
struct Controller {
  virtual ~Controller() = default;
  // The extended gamepad profile, or null when the controller does not offer one; fixed.
  virtual Profile* extended() = 0;
  // The controller's haptics, or null when it cannot vibrate; fixed.
  virtual Haptics* haptics() = 0;
};

using Pad = std::shared_ptr<Controller>;

struct Controllers {
  virtual ~Controllers() = default;
  // The controllers connected now, in the platform's order; called on the main thread.
  virtual std::vector<Pad> connected() = 0;
  // Installs the callback for each controller that connects from now on.
  virtual void onConnect(std::function<void(Pad)> fn) = 0;
  // Installs the callback for each controller that disconnects from now on.
  virtual void onDisconnect(std::function<void(Pad)> fn) = 0;
};

}  // namespace tw
