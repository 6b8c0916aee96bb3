#include <array>
#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <utility>

#include "app/app.h"
#include "controllers/number.h"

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

void App::connect(const Pad& controller) {
  auto* profile = controller->extended();
  if (!profile) return;
  js("window.KR&&KR.padHere&&KR.padHere(true)");
  rumble->use(controller);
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

void App::forward(const Pad& controller, const std::string& name, float value) {
  if (std::fabs(value) > kThreshold) rumble->use(controller);
  js("KR.pad('" + name + "'," + number(value) + ")");
}

}  // namespace tw
