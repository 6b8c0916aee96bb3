/*
 * Lets a test act as game hardware: program code installs handlers on elements, and the test's set
 * calls run them synchronously. Controllers hands out pads through connected and the connect
 * callback, and a pad leads to the Profile that owns its elements. Lookups lend pointers into the
 * Profile's maps, so erasing an entry makes the element look absent and ends the life of pointers
 * taken earlier.
 */
#pragma once
// Controllers whose element values the test sets, and a platform that plugs them in and out.

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "platform/controllers.h"

namespace tw::fake {

struct Button : tw::Button {
  Changed fn;
  int installs = 0;
  bool gesturesOff = false;

  void onChange(Changed f) override {
    fn = std::move(f);
    ++installs;
  }
  void disableGestures() override { gesturesOff = true; }
  // Reports a new value the way the platform would.
  void set(float v) {
    if (fn) fn(v);
  }
};

struct Axis : tw::Axis {
  Changed fn;
  int installs = 0;

  void onChange(Changed f) override {
    fn = std::move(f);
    ++installs;
  }
  void set(float v) {
    if (fn) fn(v);
  }
};

// Every element of the table, until the test removes some.
struct Profile : tw::Profile {
  std::map<Element, Button> buttons;
  std::map<Element, Axis> axes;

  Profile() {
    // Counting from 0 reaches the whole enum only while rightThumbstickUp is its highest value and
    // there are no gaps.
    for (int e = 0; e <= int(Element::rightThumbstickUp); ++e) buttons[Element(e)];
    for (auto e : {Element::leftThumbstickY, Element::leftThumbstickX, Element::rightThumbstickY})
      axes[e];
  }
  tw::Button* button(Element e) override {
    auto it = buttons.find(e);
    return it == buttons.end() ? nullptr : &it->second;
  }
  tw::Axis* axis(Element e) override {
    auto it = axes.find(e);
    return it == axes.end() ? nullptr : &it->second;
  }
};

struct Controller : tw::Controller {
  std::unique_ptr<Profile> profile = std::make_unique<Profile>();
  tw::Haptics* rumble = nullptr;

  tw::Profile* extended() override { return profile.get(); }
  tw::Haptics* haptics() override { return rumble; }

  // Throws std::out_of_range for an element the test removed, where the Profile's own lookup
  // returns null. Not for a pad made with controller(false), which has no profile to look in.
  Button& button(Element e) { return profile->buttons.at(e); }
  Axis& axis(Element e) { return profile->axes.at(e); }
};

inline std::shared_ptr<Controller> controller(bool extended = true) {
  auto c = std::make_shared<Controller>();
  if (!extended) c->profile.reset();
  return c;
}

struct Controllers : tw::Controllers {
  std::vector<Pad> list;
  std::function<void(Pad)> connects, disconnects;

  std::vector<Pad> connected() override { return list; }
  void onConnect(std::function<void(Pad)> fn) override { connects = std::move(fn); }
  void onDisconnect(std::function<void(Pad)> fn) override { disconnects = std::move(fn); }

  void plug(const Pad& c) {
    // Listed before the callback runs, so a handler that calls connected() already finds the pad;
    // unplug likewise removes it first.
    list.push_back(c);
    if (connects) connects(c);
  }
  void unplug(const Pad& c) {
    std::erase(list, c);
    if (disconnects) disconnects(c);
  }
};

}  // namespace tw::fake
