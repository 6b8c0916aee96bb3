/*
 * Plugs fake game controllers into a launched app and checks the two things that come of it: the
 * script calls the page receives and which controller's haptics a rumble request reaches. Input
 * set on a fake button or axis travels through the app to the fake web view, where sent collects
 * it, while targets probes the rumble side by playing something. Since sent also clears what it
 * returns, tests call it first to drop the announcement of the fixture's own pad. The last test
 * covers the number format used in those calls.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

#include "controllers/number.h"
#include "fakes/platform.h"

namespace tw {
namespace {

using Scripts = std::vector<std::string>;
// The guards make the call do nothing on a page that has not defined KR.padHere yet.
constexpr const char* kHere = "window.KR&&KR.padHere&&KR.padHere(true)";

// A launched program in normal mode with one controller of its own haptics plugged in.
struct Pads : ::testing::Test {
  fake::Platform p;
  std::unique_ptr<App> app = p.launched();
  fake::Haptics haptics;
  // Members are built in the order they are declared, and plug uses both p and haptics, so this
  // one has to stay below them.
  std::shared_ptr<fake::Controller> pad = plug(haptics);

  // The haptics are attached before the controller is announced, so they are there when the app
  // takes it on. They are held by pointer and belong to the caller. Passing false for extended
  // makes a controller without the profile the app needs.
  std::shared_ptr<fake::Controller> plug(fake::Haptics& h, bool extended = true) {
    auto c = fake::controller(extended);
    c->rumble = &h;
    p.controllers.plug(c);
    return c;
  }
  // The page calls made since the last time this was asked.
  Scripts sent() {
    // Work the app has queued has to run first, or calls still on their way would show up in the
    // next answer instead.
    p.settle();
    return std::exchange(p.web().evaluated, {});
  }
  static std::size_t played(const fake::Haptics& h) {
    std::size_t n = 0;
    for (const auto& e : h.made) n += e->played.size();
    return n;
  }
  // Whether a rumble request now lands on these haptics.
  bool targets(fake::Haptics& h) {
    // Anything queued earlier is finished before counting, so only the request made here can raise
    // the count. The probe really plays, so it leaves its mark in the haptics' record.
    p.settle();
    auto before = played(h);
    app->rumble->play(1, 1, 50, [](std::string) {});
    p.settle();
    return played(h) > before;
  }
};

TEST_F(Pads, AcceptedControllerIsAnnouncedAndBecomesTheTarget) {
  EXPECT_EQ(sent(), Scripts{kHere});
  EXPECT_TRUE(targets(haptics));
}

TEST_F(Pads, ButtonsSendOnlyChangesOfThePressedState) {
  sent();
  auto& a = pad->button(Element::buttonA);
  // The threshold itself does not count as pressed: 0.4 sends nothing, and 0.41 below is the first
  // press. Going from 0.9 back to 0.4 is then the release, and 0.0 adds nothing.
  for (float v : {0.0f, 0.3f, 0.4f}) a.set(v);
  EXPECT_EQ(sent(), Scripts{}) << "no release before the first press";
  for (float v : {0.41f, 0.9f, 0.4f, 0.0f}) a.set(v);
  EXPECT_EQ(sent(), (Scripts{"KR.pad('a',1.0)", "KR.pad('a',0.0)"}));

  auto& rt = pad->button(Element::rightTrigger);
  // Runs the trigger from 0 up to 1 and back in steps of a tenth, 21 values in all, which must
  // come out as one press and one release.
  for (int i = 0; i <= 20; ++i) rt.set(float(i <= 10 ? i : 20 - i) / 10);
  EXPECT_EQ(sent(), (Scripts{"KR.pad('rt',1.0)", "KR.pad('rt',0.0)"}));
}

TEST_F(Pads, EveryElementIsSentUnderItsName) {
  const std::pair<Element, const char*> buttons[] = {
      {Element::leftShoulder, "lb"},   {Element::rightShoulder, "rb"},
      {Element::leftTrigger, "lt"},    {Element::rightTrigger, "rt"},
      {Element::buttonA, "a"},         {Element::buttonB, "b"},
      {Element::buttonX, "x"},         {Element::buttonY, "y"},
      {Element::buttonMenu, "start"},  {Element::buttonOptions, "back"},
      {Element::dpadUp, "up"},         {Element::dpadDown, "down"},
      {Element::dpadLeft, "dleft"},    {Element::dpadRight, "dright"},
      {Element::rightThumbstickLeft, "rsl"}, {Element::rightThumbstickRight, "rsr"},
      {Element::rightThumbstickUp, "rsu"},
  };
  sent();
  for (auto [element, name] : buttons) {
    pad->button(element).set(1);
    EXPECT_EQ(sent(), Scripts{"KR.pad('" + std::string(name) + "',1.0)"}) << name;
  }
  // Unlike buttons, the sticks send their values as they are, the return to 0.0 included, and the
  // calls keep the order of the moves.
  pad->axis(Element::leftThumbstickY).set(-0.25f);
  pad->axis(Element::leftThumbstickX).set(0.5f);
  pad->axis(Element::leftThumbstickX).set(0.0f);
  pad->axis(Element::rightThumbstickY).set(1.0f);
  EXPECT_EQ(sent(), (Scripts{"KR.pad('ly',-0.25)", "KR.pad('lx',0.5)", "KR.pad('lx',0.0)",
                             "KR.pad('ry',1.0)"}));
  EXPECT_TRUE(pad->button(Element::buttonMenu).gesturesOff);
  EXPECT_TRUE(pad->button(Element::buttonOptions).gesturesOff);
  EXPECT_FALSE(pad->button(Element::buttonA).gesturesOff);
}

TEST_F(Pads, MovesBeyondTheThresholdChooseTheRumbleTarget) {
  fake::Haptics second;
  auto other = plug(second);
  // The controller connected last is the target at first, so the moves below start from second.
  ASSERT_TRUE(targets(second));
  pad->axis(Element::leftThumbstickX).set(0.3f);
  EXPECT_TRUE(targets(second)) << "0.3 leaves the target alone";
  // The size of the move counts, not its direction: -0.5 takes the target over where 0.3 did not.
  pad->axis(Element::leftThumbstickX).set(-0.5f);
  EXPECT_TRUE(targets(haptics));
  other->button(Element::buttonA).set(1);
  EXPECT_TRUE(targets(second));
  pad->button(Element::buttonB).set(1);
  other->button(Element::buttonA).set(0);
  EXPECT_TRUE(targets(haptics)) << "a release never chooses";
}

TEST_F(Pads, EachControllerHasItsOwnPressedStates) {
  fake::Haptics second;
  auto other = plug(second);
  sent();
  pad->button(Element::buttonA).set(1);
  other->button(Element::buttonA).set(1);
  // Repeating a press on the same pad sends nothing. With one table shared by both pads, the other
  // pad's press would have been swallowed as well.
  pad->button(Element::buttonA).set(1);
  EXPECT_EQ(sent(), (Scripts{"KR.pad('a',1.0)", "KR.pad('a',1.0)"}));
}

TEST_F(Pads, ConnectingAgainStartsAFreshTable) {
  pad->button(Element::buttonA).set(1);
  sent();
  // Connected again with no disconnect in between and the button still held. The second press is
  // sent only because the pressed states start over.
  p.controllers.connects(pad);
  pad->button(Element::buttonA).set(1);
  EXPECT_EQ(sent(), (Scripts{kHere, "KR.pad('a',1.0)"}));
  // The handler is installed once for each connection.
  EXPECT_EQ(pad->button(Element::buttonA).installs, 2);
}

TEST_F(Pads, ControllerWithoutTheProfileIsIgnored) {
  sent();
  fake::Haptics plain;
  auto other = plug(plain, false);
  EXPECT_EQ(sent(), Scripts{});
  EXPECT_TRUE(targets(haptics));
  p.controllers.unplug(other);
  EXPECT_EQ(sent(), Scripts{}) << "the accepted pad is still there";
}

TEST_F(Pads, MissingOptionalButtonsAreSkipped) {
  auto c = fake::controller();
  c->profile->buttons.erase(Element::buttonOptions);
  p.controllers.plug(c);
  int buttons = 0, axes = 0;
  for (auto& [e, b] : c->profile->buttons) buttons += b.installs;
  for (auto& [e, a] : c->profile->axes) axes += a.installs;
  // One fewer than the 17 buttons a full controller has; the absent one must not stop the others
  // from being installed.
  EXPECT_EQ(buttons, 16);
  EXPECT_EQ(axes, 3);
  EXPECT_TRUE(c->button(Element::buttonMenu).gesturesOff);
}

TEST_F(Pads, WithoutAWebViewPressesStillChooseTheTarget) {
  fake::Haptics second;
  auto other = plug(second);
  sent();
  // From here on there is no page to send to, so only the rumble target can show that a press was
  // handled.
  app->web.reset();
  pad->button(Element::buttonX).set(1);
  EXPECT_TRUE(targets(haptics));
  other->button(Element::buttonX).set(1);
  EXPECT_TRUE(targets(second));
}

TEST_F(Pads, ThePageHearsOfLeavingOnlyWhenNoPadRemains) {
  fake::Haptics second, plain;
  auto other = plug(second);
  auto unmapped = plug(plain, false);
  sent();
  p.controllers.unplug(other);
  // A disconnect that names no controller must be tolerated and tell the page nothing.
  p.controllers.disconnects(nullptr);
  EXPECT_EQ(sent(), Scripts{});
  EXPECT_TRUE(targets(haptics)) << "the target is handed on";
  // The unmapped controller is still plugged in, but it does not count as a pad, so the page is
  // told that none is left.
  p.controllers.unplug(pad);
  EXPECT_EQ(sent(), Scripts{"KR.padGone()"}) << "what remains has no profile";
}

// The fixture's own pad stays connected throughout, so another pad always remains. The page is
// told to let go only if the leaving pad still has a button down or a stick off its rest position;
// otherwise it hears nothing.
TEST_F(Pads, APadLeavingWhileHoldingSomethingLetsGoOfPadInputWhenOthersRemain) {
  struct Case {
    const char* what;
    std::function<void(fake::Controller&)> moves;
    Scripts heard;
  } cases[] = {
      {"nothing moved", [](fake::Controller&) {}, {}},
      {"a button held", [](fake::Controller& c) { c.button(Element::leftShoulder).set(1); },
       {"KR.padGone(true)"}},
      {"a button pressed and let go",
       [](fake::Controller& c) {
         c.button(Element::buttonA).set(1);
         c.button(Element::buttonA).set(0);
       },
       {}},
      {"the stick pulled", [](fake::Controller& c) { c.axis(Element::leftThumbstickY).set(-1); },
       {"KR.padGone(true)"}},
      {"the stick back at rest",
       [](fake::Controller& c) {
         c.axis(Element::leftThumbstickY).set(-1);
         c.axis(Element::leftThumbstickY).set(0);
       },
       {}},
  };
  for (const auto& c : cases) {
    fake::Haptics h;
    auto other = plug(h);
    c.moves(*other);
    // Drops the announcement and the calls made by the moves, so that only what unplugging causes
    // is compared.
    sent();
    p.controllers.unplug(other);
    EXPECT_EQ(sent(), c.heard) << c.what;
  }
}

TEST_F(Pads, AReadyPageHearsOfThePadsAlreadyThere) {
  sent();
  for (const char* load : {"first load", "reload"}) {
    // The end of a load alone is not enough: the app asks the page whether it is ready, and
    // finish(true) is the page's answer. A reload goes through the same steps and announces the
    // pad again.
    app->finished();
    EXPECT_EQ(sent(), Scripts{}) << "not before the page is ready";
    p.web().finish(Value(true));
    EXPECT_EQ(sent(), Scripts{kHere}) << load;
  }
  p.controllers.unplug(pad);
  sent();
  app->finished();
  p.web().finish(Value(true));
  EXPECT_EQ(sent(), Scripts{});
}

TEST(PadStartup, PresentControllersAreConnectedInOrderOutsideSelfTests) {
  for (bool testing : {false, true}) {
    fake::Platform p;
    fake::Haptics first, second;
    auto a = fake::controller(), b = fake::controller();
    a->rumble = &first;
    b->rumble = &second;
    // The list is filled before the launch, because these controllers are found at startup and not
    // through a connect event.
    p.controllers.list = {a, b};
    auto app = testing ? p.launched({"--selftest", "s.js", "out"}) : p.launched();
    p.settle();
    EXPECT_EQ(p.web().evaluated, testing ? Scripts{} : (Scripts{kHere, kHere})) << testing;
    // A self-test run does not even listen for controllers, so hardware on the desk cannot disturb
    // it, and rumble then answers "none".
    EXPECT_EQ(bool(p.controllers.connects), !testing);
    EXPECT_EQ(bool(p.controllers.disconnects), !testing);
    std::string said;
    app->rumble->play(1, 0, 50, [&](std::string s) { said = s; });
    p.settle();
    EXPECT_EQ(said, testing ? "none" : "ok");
    EXPECT_EQ(second.made.size(), testing ? 0u : 1u) << "the last connected is the target";
  }
}

TEST(Number, ShortestTextThatReadsBackTheSameSingle) {
  const std::pair<float, const char*> cases[] = {
      {1.0f, "1.0"},          {0.0f, "0.0"},        {-1.0f, "-1.0"},
      {-0.0f, "-0.0"},        {0.5f, "0.5"},        {-0.25f, "-0.25"},
      {0.001f, "0.001"},      {0.0001f, "0.0001"},  {1e-05f, "1e-05"},
      {-3.0517578e-05f, "-3.0517578e-05"},          {0.3f, "0.3"},
      {0.41f, "0.41"},        {1.0f / 3, "0.33333334"},
      {16384 / 32767.0f, "0.50001526"},             {-1.0f / 32767, "-3.051851e-05"},
      {1e-38f, "1e-38"},      {100.0f, "100.0"},
  };
  for (auto [value, text] : cases) {
    EXPECT_EQ(number(value), text);
    // Zero and minus zero compare equal, so only the text comparison above checks the sign of
    // -0.0.
    EXPECT_EQ(std::strtof(number(value).c_str(), nullptr), value) << text;
  }
}

}  // namespace
}  // namespace tw
