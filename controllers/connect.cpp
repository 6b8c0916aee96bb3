#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <utility>

#include "controllers/pads.h"

namespace tw {

namespace {

struct Row {
  Element element;
  const char* name;
};

// In the order their callbacks are installed.
constexpr std::array<Row, 17> kButtons{{
    {Element::leftShoulder, "lb"},
    {Element::rightShoulder, "rb"},
    {Element::leftTrigger, "lt"},
    {Element::rightTrigger, "rt"},
    {Element::buttonA, "a"},
    {Element::buttonB, "b"},
    {Element::buttonX, "x"},
    {Element::buttonY, "y"},
    {Element::buttonMenu, "start"},
    {Element::buttonOptions, "back"},
    {Element::dpadUp, "up"},
    {Element::dpadDown, "down"},
    {Element::dpadLeft, "dleft"},
    {Element::dpadRight, "dright"},
    {Element::rightThumbstickLeft, "rsl"},
    {Element::rightThumbstickRight, "rsr"},
    {Element::rightThumbstickUp, "rsu"},
}};

constexpr std::array<Row, 3> kAxes{{
    {Element::leftThumbstickY, "ly"},
    {Element::leftThumbstickX, "lx"},
    {Element::rightThumbstickY, "ry"},
}};

constexpr float kThreshold = 0.4f;

}  // namespace

Pads::Pads(Controllers& controllers, Rumble& rumble, Page& page)
    : controllers_(controllers), rumble_(rumble), page_(page) {}

void Pads::connect(const Pad& controller) {
  auto* profile = controller->extended();
  if (!profile) return;
  sent_[controller.get()].clear();
  page_.padHere();
  rumble_.use(controller);
  // The callbacks live on the controller, so holding it strongly would keep it forever.
  auto send = [this, pad = std::weak_ptr(controller)](const std::string& name, float value) {
    if (auto c = pad.lock()) forward(c, name, value);
  };
  auto pressed = std::make_shared<std::map<std::string, bool>>();
  for (const auto& [element, name] : kButtons)
    if (auto* input = profile->button(element))
      input->onChange([send, pressed, name = std::string(name)](float v) {
        bool on = v > kThreshold;
        auto it = pressed->find(name);
        if (it == pressed->end() ? !on : it->second == on) return;  // no release before a press
        (*pressed)[name] = on;
        send(name, on ? 1.0f : 0.0f);
      });
  for (auto element : {Element::buttonMenu, Element::buttonOptions})
    if (auto* input = profile->button(element)) input->disableGestures();
  for (const auto& [element, name] : kAxes)
    if (auto* input = profile->axis(element))
      input->onChange([send, name = std::string(name)](float v) { send(name, v); });
}

// The page hears of a leaving controller as gone only when it was the last one it could play
// with, so the indicator and the game stay for those that remain. One that leaves while holding
// something makes the page let go of pad input the way a lost pad does, never by a release that
// could fire the plunger; the pads that remain press again what they hold.
void Pads::disconnect(const Pad& controller) {
  bool held = false;
  if (controller) {
    rumble_.lost(controller);
    auto last = sent_.extract(controller.get());
    held = !last.empty() && std::ranges::any_of(last.mapped(), [](const auto& e) { return e.second != 0; });
  }
  if (!accepted()) page_.padGone(false);
  else if (held) page_.padGone(true);
}

// A page that became ready, the first time or after a reload, missed the connections before.
void Pads::announce() {
  if (accepted()) page_.padHere();
}

bool Pads::accepted() {
  auto pads = controllers_.connected();
  return std::any_of(pads.begin(), pads.end(), [](const Pad& c) { return c && c->extended(); });
}

void Pads::forward(const Pad& controller, const std::string& name, float value) {
  sent_[controller.get()][name] = value;
  if (std::fabs(value) > kThreshold) rumble_.use(controller);
  page_.pad(name, value);
}

}  // namespace tw
