#include "platform/sdl/controllers.h"

#include <algorithm>
#include <array>

#include "platform/sdl/haptics.h"

namespace tw::sdl {

namespace {

// Milliseconds between pumps. Every wake-up of the main loop costs tens of microseconds, so
// only input that reaches the page gets the fast pace.
constexpr int kInput = 1;         // a controller and the window active: within a millisecond
constexpr int kBackground = 250;  // a controller, the window inactive: to notice it activate
constexpr int kIdle = 1000;       // no controller, or each wakes the pump itself: a fallback
constexpr int kHurry = 10;        // for a while after a device node appeared
constexpr Uint64 kHurryFor = 1000;

constexpr int kElements = int(Element::rightThumbstickY) + 1;

// What an element is read from, as GameController reports it: a button as 0 or 1; an axis
// scaled to -1…1, turned so that up is positive (SDL's y axes grow downwards), and for a
// trigger or one direction of a stick only its positive half.
struct Source {
  bool button;
  int index;
  float sign = 1;
  bool half = false;
};

// In the order of Element.
constexpr std::array<Source, kElements> kSources{{
    {true, SDL_CONTROLLER_BUTTON_LEFTSHOULDER},
    {true, SDL_CONTROLLER_BUTTON_RIGHTSHOULDER},
    {false, SDL_CONTROLLER_AXIS_TRIGGERLEFT, 1, true},
    {false, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 1, true},
    {true, SDL_CONTROLLER_BUTTON_A},
    {true, SDL_CONTROLLER_BUTTON_B},
    {true, SDL_CONTROLLER_BUTTON_X},
    {true, SDL_CONTROLLER_BUTTON_Y},
    {true, SDL_CONTROLLER_BUTTON_START},
    {true, SDL_CONTROLLER_BUTTON_BACK},
    {true, SDL_CONTROLLER_BUTTON_DPAD_UP},
    {true, SDL_CONTROLLER_BUTTON_DPAD_DOWN},
    {true, SDL_CONTROLLER_BUTTON_DPAD_LEFT},
    {true, SDL_CONTROLLER_BUTTON_DPAD_RIGHT},
    {false, SDL_CONTROLLER_AXIS_RIGHTX, -1, true},
    {false, SDL_CONTROLLER_AXIS_RIGHTX, 1, true},
    {false, SDL_CONTROLLER_AXIS_RIGHTY, -1, true},
    {false, SDL_CONTROLLER_AXIS_LEFTY, -1},
    {false, SDL_CONTROLLER_AXIS_LEFTX, 1},
    {false, SDL_CONTROLLER_AXIS_RIGHTY, -1},
}};

// An element of the profile; its callback fires whenever its value changes.
class Input : public Button, public Axis {
 public:
  void onChange(Changed fn) override { fn_ = std::move(fn); }
  // Gestures belong to a system shell; SDL has none to turn off.
  void disableGestures() override {}

  void set(float v) {
    if (v == value_) return;
    value_ = v;
    if (fn_) fn_(v);
  }

 private:
  Changed fn_;
  float value_ = 0;
};

}  // namespace

// A controller SDL knows. Only those SDL has a game-controller mapping for offer the profile.
class Gamepad : public Controller, public Profile {
 public:
  Gamepad(Queue& main, SDL_JoystickID id, SDL_GameController* controller)
      : id(id), mapped_(controller != nullptr), controller_(controller) {
    if (!controller_) return;
    if (SDL_GameControllerHasRumble(controller_)) {
      motors_ = std::make_shared<Motors>(main, controller_);
      rumbler_ = std::make_unique<Rumbler>(motors_);
    }
    for (int e = 0; e < kElements; ++e) present_[e] = has(Element(e));
    sync();
  }

  const SDL_JoystickID id;
  std::unique_ptr<Watch> node;  // wakes the pump when the controller has input

  // Fixed from the start.
  tw::Profile* extended() override { return mapped_ ? this : nullptr; }
  tw::Haptics* haptics() override { return rumbler_.get(); }

  tw::Button* button(Element e) override {
    return e < Element::leftThumbstickY && present_[int(e)] ? &inputs_[int(e)] : nullptr;
  }
  tw::Axis* axis(Element e) override {
    return e >= Element::leftThumbstickY && present_[int(e)] ? &inputs_[int(e)] : nullptr;
  }

  void buttonChanged(Uint8 button, Uint8 state) {
    if (button < SDL_CONTROLLER_BUTTON_MAX) buttons_[button] = state;
    update();
  }
  void axisChanged(Uint8 axis, Sint16 value) {
    if (axis < SDL_CONTROLLER_AXIS_MAX) axes_[axis] = value;
    update();
  }

  // Whether SDL still has the controller: once it is removed, what SDL reports of it (the
  // centring of everything held) is no input of the player's.
  bool attached() const { return controller_ && SDL_GameControllerGetAttached(controller_); }

  // Takes SDL's current state, telling the callbacks what changed.
  void sync() {
    if (!attached()) return;
    for (int b = 0; b < SDL_CONTROLLER_BUTTON_MAX; ++b)
      buttons_[b] = SDL_GameControllerGetButton(controller_, SDL_GameControllerButton(b));
    for (int a = 0; a < SDL_CONTROLLER_AXIS_MAX; ++a)
      axes_[a] = SDL_GameControllerGetAxis(controller_, SDL_GameControllerAxis(a));
    update();
  }

  void detach() {
    node.reset();
    if (motors_) motors_->detach();
    if (controller_) SDL_GameControllerClose(controller_);
    controller_ = nullptr;
  }

 private:
  float value(Element e) const {
    const auto& from = kSources[int(e)];
    if (from.button) return buttons_[from.index] ? 1.0f : 0.0f;
    float v = from.sign * std::clamp(axes_[from.index] / 32767.0f, -1.0f, 1.0f);
    if (v == 0) return 0.0f;  // a centred axis turned upwards is still 0, never -0
    return from.half ? std::max(0.0f, v) : v;
  }

  bool has(Element e) const {
    const auto& from = kSources[int(e)];
    return (from.button ? SDL_GameControllerHasButton(controller_, SDL_GameControllerButton(from.index))
                        : SDL_GameControllerHasAxis(controller_, SDL_GameControllerAxis(from.index))) ==
           SDL_TRUE;
  }

  void update() {
    for (int e = 0; e < kElements; ++e)
      if (present_[e]) inputs_[e].set(value(Element(e)));
  }

  const bool mapped_;
  SDL_GameController* controller_;  // null once the controller is gone
  std::shared_ptr<Motors> motors_;
  std::unique_ptr<Rumbler> rumbler_;
  std::array<Input, kElements> inputs_;
  std::array<bool, kElements> present_{};
  std::array<Uint8, SDL_CONTROLLER_BUTTON_MAX> buttons_{};
  std::array<Sint16, SDL_CONTROLLER_AXIS_MAX> axes_{};
};

std::unique_ptr<Gamepads> Gamepads::start(Queue& main, Watcher& watcher, Nodes nodes) {
  // GLib keeps SIGINT and SIGTERM; SDL owns no window, so no window focus can gate its input.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) return nullptr;
  return std::unique_ptr<Gamepads>(new Gamepads(main, watcher, std::move(nodes)));
}

Gamepads::Gamepads(Queue& main, Watcher& watcher, Nodes nodes)
    : main_(main), watcher_(watcher), nodes_(std::move(nodes)) {
  arrivals_ = watcher_.folder(nodes_.folder, [this] { hurry(); });
  for (int i = 0; i < SDL_NumJoysticks(); ++i) add(i);
  schedule();
}

Gamepads::~Gamepads() {
  main_.cancel(due_);
  for (auto& pad : pads_) pad->detach();
  pads_.clear();
  SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

void Gamepads::activeWhen(std::function<bool()> active) {
  active_ = std::move(active);
  schedule();
}

std::vector<Pad> Gamepads::connected() { return {pads_.begin(), pads_.end()}; }

void Gamepads::onConnect(std::function<void(Pad)> fn) { connects_ = std::move(fn); }
void Gamepads::onDisconnect(std::function<void(Pad)> fn) { disconnects_ = std::move(fn); }

void Gamepads::pump() {
  bool active = active_();
  SDL_PumpEvents();
  // Input that arrived while in the background is dropped; what it left held is caught up here.
  if (active && !wasActive_)
    for (auto& pad : pads_) pad->sync();
  bool forward = active && wasActive_;
  wasActive_ = active;
  std::array<SDL_Event, 64> events;
  int n;
  while ((n = SDL_PeepEvents(events.data(), int(events.size()), SDL_GETEVENT, SDL_FIRSTEVENT,
                             SDL_LASTEVENT)) > 0)
    for (int i = 0; i < n; ++i) {
      auto type = events[i].type;
      if (type == SDL_JOYDEVICEADDED || type == SDL_JOYDEVICEREMOVED || forward) handle(events[i]);
    }
  schedule();
}

void Gamepads::handle(const SDL_Event& e) {
  switch (e.type) {
    case SDL_JOYDEVICEADDED:
      add(e.jdevice.which);
      break;
    case SDL_JOYDEVICEREMOVED:
      remove(e.jdevice.which);
      break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
      if (auto pad = find(e.cbutton.which); pad && pad->attached())
        pad->buttonChanged(e.cbutton.button, e.cbutton.state);
      break;
    case SDL_CONTROLLERAXISMOTION:
      if (auto pad = find(e.caxis.which); pad && pad->attached())
        pad->axisChanged(e.caxis.axis, e.caxis.value);
      break;
  }
}

void Gamepads::add(int index) {
  SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(index);
  if (id < 0 || find(id)) return;
  SDL_GameController* controller =
      SDL_IsGameController(index) ? SDL_GameControllerOpen(index) : nullptr;
  auto pad = std::make_shared<Gamepad>(main_, id, controller);
  if (auto node = controller ? nodes_.of(controller) : ""; !node.empty())
    pad->node = watcher_.input(node, [this, id](bool open) {
      if (auto gone = find(id); gone && !open) gone->node.reset();
      pump();
    });
  pads_.push_back(pad);
  if (connects_) connects_(pad);
}

void Gamepads::remove(SDL_JoystickID id) {
  auto pad = find(id);
  if (!pad) return;
  pad->detach();
  std::erase(pads_, pad);
  if (disconnects_) disconnects_(pad);
}

std::shared_ptr<Gamepad> Gamepads::find(SDL_JoystickID id) const {
  for (const auto& pad : pads_)
    if (pad->id == id) return pad;
  return nullptr;
}

void Gamepads::hurry() {
  hurried_ = SDL_GetTicks64() + kHurryFor;
  pump();
}

int Gamepads::pace() const {
  bool attached = false, unwatched = false;
  for (const auto& pad : pads_)
    if (pad->extended()) {
      attached = true;
      unwatched = unwatched || !pad->node;
    }
  if (attached && !wasActive_) return kBackground;
  if (attached && unwatched) return kInput;
  return SDL_GetTicks64() < hurried_ ? kHurry : kIdle;
}

void Gamepads::schedule() {
  int interval = pace();
  if (due_ && interval == interval_) return;
  main_.cancel(due_);
  interval_ = interval;
  due_ = main_.after(interval / 1000.0, [this] {
    due_ = 0;
    pump();
  });
}

}  // namespace tw::sdl
