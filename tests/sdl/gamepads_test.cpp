/*
 * Drives the SDL controller backend with virtual pads and looks at what arrives at either end:
 * scripts in a fake page, motor levels in the pad. Input set on a pad is seen only when the
 * backend's pump, run by the main loop, reads SDL's events, so the tests turn the loop until a
 * condition holds. Rumble goes the other way, from a page message or a haptic engine down to the
 * pad's callback. The fixture owns the backend and the loop; a test calls launch() when it also
 * needs the App.
 */
#include <gtest/gtest.h>

#include <SDL.h>
#include <glib.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <memory>
#include <vector>

#include "fakes/message.h"
#include "fakes/platform.h"
#include "fakes/reply.h"
#include "platform/glib/queue.h"
#include "platform/glib/watch.h"
#include "platform/sdl/controllers.h"

namespace tw {
namespace {

// Runs the main loop until the condition holds or the time is up.
bool spin(const std::function<bool()>& until, int ms = 3000) {
  // The clock counts microseconds, so 3000 ms becomes 3,000,000. Being monotonic, it does not jump
  // when the system time is changed.
  gint64 end = g_get_monotonic_time() + gint64(ms) * 1000;
  // Wakes the loop now and then, so the time limit holds while nothing else is due.
  guint tick = g_timeout_add(10, +[](gpointer) -> gboolean { return G_SOURCE_CONTINUE; }, nullptr);
  // The condition is tested before the time, so one that is already true runs no turn of the loop,
  // and one that comes true in the last turn still counts.
  bool held = true;
  while (!until()) {
    if (g_get_monotonic_time() > end) {
      held = false;
      break;
    }
    g_main_context_iteration(nullptr, TRUE);
  }
  g_source_remove(tick);
  return held;
}

// Runs what is ready now, waiting for no timer.
void settle() {
  // Ends at the first turn that dispatches nothing; FALSE keeps it from blocking.
  while (g_main_context_iteration(nullptr, FALSE)) {
  }
}

// Returns the path, so that a member's initialiser can create the folder and keep it in one step.
std::filesystem::path made(const std::filesystem::path& folder) {
  std::filesystem::create_directories(folder);
  return folder;
}

constexpr const char* kHere = "window.KR&&KR.padHere&&KR.padHere(true)";

// Lets time pass with the loop running, so timers of the backend fire meanwhile. The extra second
// lets this timer set its flag before spin gives up.
void wait(int ms) {
  bool done = false;
  g_timeout_add(ms, +[](gpointer flag) -> gboolean {
    *static_cast<bool*>(flag) = true;
    return G_SOURCE_REMOVE;
  }, &done);
  spin([&] { return done; }, ms + 1000);
}

// A controller made by SDL itself, recording what its motors were told.
struct VirtualPad {
  struct Motors {
    Uint16 low, high;
    // Microseconds on the monotonic clock, for measuring how long the motors ran.
    gint64 at;
  };
  // Rumbles the pad accepted, oldest first; a refused one leaves no entry. Switching off is an
  // entry too, with both levels 0.
  std::vector<Motors> rumbles;
  bool refuse = false;  // the device turns every rumble down
  SDL_Joystick* joystick = nullptr;

  explicit VirtualPad(SDL_JoystickType type = SDL_JOYSTICK_TYPE_GAMECONTROLLER) {
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = Uint16(type);
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    // One bit for each button, all set: (1 << n) - 1 fills the lowest n bits. The axes below work
    // alike, where six of them give 63.
    desc.button_mask = (1u << SDL_CONTROLLER_BUTTON_MAX) - 1;
    desc.axis_mask = (1u << SDL_CONTROLLER_AXIS_MAX) - 1;
    desc.name = "Virtual pad";
    // SDL hands this address to the rumble callback, so the pad must stay where it is while
    // attached.
    desc.userdata = this;
    desc.Rumble = +[](void* self, Uint16 low, Uint16 high) -> int {
      auto* pad = static_cast<VirtualPad*>(self);
      // SDL_SetError returns -1, which SDL takes as the failure of the rumble.
      if (pad->refuse) return SDL_SetError("the pad turned it down");
      pad->rumbles.push_back({low, high, g_get_monotonic_time()});
      return 0;
    };
    joystick = SDL_JoystickOpen(SDL_JoystickAttachVirtualEx(&desc));
    // A trigger at raw 0 is half pressed through the mapping: triggers rest at the minimum.
    axis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, SDL_JOYSTICK_AXIS_MIN);
    axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, SDL_JOYSTICK_AXIS_MIN);
  }
  ~VirtualPad() { detach(); }

  // Changes only SDL's virtual state. The backend learns of it at a later pump, so a press and
  // release with no pump between them can go unseen.
  void button(SDL_GameControllerButton b, bool down) {
    SDL_JoystickSetVirtualButton(joystick, b, down ? SDL_PRESSED : SDL_RELEASED);
  }
  void axis(SDL_GameControllerAxis a, Sint16 v) { SDL_JoystickSetVirtualAxis(joystick, a, v); }
  void detach() {
    if (!joystick) return;
    // The instance id stays with the device while indices shift as others come and go. So the id
    // is noted before the close, and the index looked up again for the detach.
    SDL_JoystickID id = SDL_JoystickInstanceID(joystick);
    SDL_JoystickClose(joystick);
    joystick = nullptr;
    for (int i = 0; i < SDL_NumJoysticks(); ++i)
      if (SDL_JoystickGetDeviceInstanceID(i) == id) SDL_JoystickDetachVirtual(i);
  }
};

// The real controller backend, rumble queue and main loop under an App with a fake page.
struct Backend : ::testing::Test {
  fake::Platform p;
  glib::MainQueue main;
  MainSerial rumbleQueue{main};
  glib::Watcher watcher;
  std::filesystem::path devices = made(p.temp.path / "input");  // stands in for /dev/input
  std::string node;  // what the pads report as their device node; SDL's virtual ones have none
  // Members are initialised in the order they stand: start() uses main, watcher and devices, so
  // these must come first. Destruction runs backwards, so app goes before the pads it was given.
  std::unique_ptr<sdl::Gamepads> pads = start();
  std::unique_ptr<App> app;
  bool active = true;
  int pumps = 0;  // each pump asks whether the window is active

  void SetUp() override {
    ASSERT_TRUE(pads) << SDL_GetError();
    pads->activeWhen([this] {
      ++pumps;
      return active;
    });
  }
  // Waits for the pump to have read SDL's events twice more: what was done before has been seen.
  bool pumped() {
    // Counts through the callback that SetUp installs. A test that replaces pads or that callback
    // cannot wait this way.
    int after = pumps + 2;
    return spin([&] { return pumps >= after; });
  }
  std::unique_ptr<sdl::Gamepads> start() {
    // The lambda reads node at each call, so a test can set it after the backend has started.
    return sdl::Gamepads::start(main, watcher, {devices, [this](SDL_GameController*) { return node; }});
  }
  // Work still queued on the main loop refers to this test's objects: it runs now, not in the next test.
  void TearDown() override {
    while (g_main_context_iteration(nullptr, FALSE)) {
    }
  }
  void launch() {
    // The App gets the backend that pads holds at this moment, so a test that restarts the backend
    // has to do it before launch().
    Ports ports{p.toolkit,    main,     p.shell,       p.defaults, p.files,
                p.workspace,  p.framework, p.hotKeys, p.activities, p.cursor,
                p.menuBar,    rumbleQueue, *pads,   p.library,  p.names,   p.watcher};
    app = std::make_unique<App>(ports, std::vector<std::string>{"tiltwick"}, p.temp.path,
                                p.resources());
    app->launched();
  }
  std::vector<std::string>& sent() { return p.web().evaluated; }
  // Nothing clears the record, so a script sent earlier in the test passes at once. It proves the
  // effect of a step only when that script could not have been sent before.
  bool sends(const std::string& script) {
    return spin([&] { return std::count(sent().begin(), sent().end(), script) > 0; });
  }
};

TEST_F(Backend, AControllerPluggedInWhileRunningDrivesThePage) {
  launch();
  VirtualPad pad;
  ASSERT_TRUE(sends("window.KR&&KR.padHere&&KR.padHere(true)"));
  ASSERT_EQ(pads->connected().size(), 1u);
  EXPECT_TRUE(pads->connected()[0]->extended());
  EXPECT_TRUE(pads->connected()[0]->haptics());

  pad.button(SDL_CONTROLLER_BUTTON_A, true);
  EXPECT_TRUE(sends("KR.pad('a',1.0)"));
  pad.button(SDL_CONTROLLER_BUTTON_A, false);
  EXPECT_TRUE(sends("KR.pad('a',0.0)"));
  // 16384 of the maximum 32767 is 0.50001526.
  pad.axis(SDL_CONTROLLER_AXIS_LEFTX, 16384);
  EXPECT_TRUE(sends("KR.pad('lx',0.50001526)"));
  pad.axis(SDL_CONTROLLER_AXIS_LEFTY, SDL_JOYSTICK_AXIS_MAX);
  EXPECT_TRUE(sends("KR.pad('ly',-1.0)")) << "y points up";
  pad.axis(SDL_CONTROLLER_AXIS_LEFTY, 0);
  EXPECT_TRUE(sends("KR.pad('ly',0.0)")) << "centred is 0, not -0";
  pad.axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, SDL_JOYSTICK_AXIS_MAX);
  EXPECT_TRUE(sends("KR.pad('rt',1.0)"));
  pad.button(SDL_CONTROLLER_BUTTON_START, true);
  EXPECT_TRUE(sends("KR.pad('start',1.0)"));
  pad.button(SDL_CONTROLLER_BUTTON_DPAD_LEFT, true);
  EXPECT_TRUE(sends("KR.pad('dleft',1.0)"));
}

TEST_F(Backend, TheRightStickIsReadAsItsDirections) {
  launch();
  VirtualPad pad;
  ASSERT_TRUE(sends("window.KR&&KR.padHere&&KR.padHere(true)"));
  // An absence means something only after the input was read, so two more pumps are awaited first.
  auto none = [&](const char* name) {
    EXPECT_TRUE(pumped());
    return std::none_of(sent().begin(), sent().end(),
                        [&](const std::string& s) { return s.find(name) != std::string::npos; });
  };
  pad.axis(SDL_CONTROLLER_AXIS_RIGHTY, SDL_JOYSTICK_AXIS_MAX);
  EXPECT_TRUE(sends("KR.pad('ry',-1.0)"));
  EXPECT_TRUE(none("'rsu'")) << "down has no button of its own";
  pad.axis(SDL_CONTROLLER_AXIS_RIGHTY, SDL_JOYSTICK_AXIS_MIN);
  EXPECT_TRUE(sends("KR.pad('ry',1.0)"));
  EXPECT_TRUE(sends("KR.pad('rsu',1.0)"));
  // Left arrives as a direction only: unlike the vertical axis, the horizontal one sends no value
  // of its own.
  pad.axis(SDL_CONTROLLER_AXIS_RIGHTX, SDL_JOYSTICK_AXIS_MIN);
  EXPECT_TRUE(sends("KR.pad('rsl',1.0)"));
  EXPECT_TRUE(none("'rx'"));
  EXPECT_TRUE(none("'rsr'"));
}

TEST_F(Backend, LeavingSendsPadGone) {
  launch();
  auto pad = std::make_unique<VirtualPad>();
  ASSERT_TRUE(sends("window.KR&&KR.padHere&&KR.padHere(true)"));
  pad.reset();
  EXPECT_TRUE(sends("KR.padGone()"));
  EXPECT_TRUE(pads->connected().empty());
}

TEST_F(Backend, APadPulledOutWhileHeldSendsNoRelease) {
  launch();
  auto pad = std::make_unique<VirtualPad>();
  ASSERT_TRUE(sends("window.KR&&KR.padHere&&KR.padHere(true)"));
  pad->button(SDL_CONTROLLER_BUTTON_A, true);
  pad->axis(SDL_CONTROLLER_AXIS_LEFTY, SDL_JOYSTICK_AXIS_MAX);
  // Both have to reach the page first; otherwise there would be nothing to release, and the zero
  // counts below would hold for the wrong reason.
  ASSERT_TRUE(sends("KR.pad('a',1.0)"));
  ASSERT_TRUE(sends("KR.pad('ly',-1.0)"));
  pad.reset();  // SDL centres what was held before it says the pad is gone
  ASSERT_TRUE(sends("KR.padGone()"));
  EXPECT_EQ(std::count(sent().begin(), sent().end(), "KR.pad('a',0.0)"), 0);
  EXPECT_EQ(std::count(sent().begin(), sent().end(), "KR.pad('ly',0.0)"), 0);
}

TEST_F(Backend, ControllersPresentAtStartAreConnected) {
  SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);  // keeps the virtual pad across the restart
  auto pad = std::make_unique<VirtualPad>();
  // The new backend is made before the assignment destroys the old one. The callback from SetUp
  // belonged to the old one, so another is set.
  pads = start();
  pads->activeWhen([] { return true; });
  ASSERT_EQ(pads->connected().size(), 1u);
  launch();
  EXPECT_EQ(std::count(sent().begin(), sent().end(), "window.KR&&KR.padHere&&KR.padHere(true)"), 1);
  app->finished();
  p.web().finish(Value(true));
  EXPECT_EQ(std::count(sent().begin(), sent().end(), "window.KR&&KR.padHere&&KR.padHere(true)"), 2)
      << "told again once the page is ready";
  pad->button(SDL_CONTROLLER_BUTTON_B, true);
  EXPECT_TRUE(sends("KR.pad('b',1.0)"));
  // The app goes first, then the pad closes its joystick while SDL's subsystem is still up, and
  // last the extra start of the subsystem is given back.
  app.reset();
  pad.reset();
  SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

TEST_F(Backend, InputOnTheDeviceNodeWakesThePump) {
  auto fifo = p.temp.path / "event0";  // a pipe stands in for the node
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  node = fifo;
  launch();
  VirtualPad pad;
  ASSERT_TRUE(sends(kHere));
  // Opening a pipe for writing without blocking fails while nobody reads it, so a valid descriptor
  // also shows that the backend has opened the node.
  int writer = open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
  ASSERT_GE(writer, 0);
  pad.button(SDL_CONTROLLER_BUTTON_A, true);
  ASSERT_EQ(write(writer, "x", 1), 1);
  settle();
  EXPECT_EQ(std::count(sent().begin(), sent().end(), "KR.pad('a',1.0)"), 1)
      << "the node woke the pump, no timer was due";
  close(writer);  // the node went away: the timer takes over
  settle();
  pad.button(SDL_CONTROLLER_BUTTON_B, true);
  EXPECT_TRUE(sends("KR.pad('b',1.0)"));
}

TEST_F(Backend, ANewDeviceNodeIsNoticedAtOnce) {
  launch();
  settle();
  VirtualPad pad;
  // The file is no controller: the pad attached above is what connects. The file only makes the
  // folder change, and the 400 ms allowed are short of the one-second timer.
  std::ofstream(devices / "event7").put('\n');
  // The pump without controllers runs once a second; the new node brings it forward.
  EXPECT_TRUE(spin([&] { return pads->connected().size() == 1; }, 400));
}

TEST_F(Backend, AJoystickWithoutMappingIsFollowedButNotAccepted) {
  launch();
  // SDL maps a virtual joystick by itself only when its type is game controller, so this one stays
  // without a mapping.
  auto pad = std::make_unique<VirtualPad>(SDL_JOYSTICK_TYPE_UNKNOWN);
  ASSERT_TRUE(spin([&] { return pads->connected().size() == 1; }));
  EXPECT_FALSE(pads->connected()[0]->extended());
  EXPECT_FALSE(pads->connected()[0]->haptics());
  pad.reset();
  // The page hears of the leaving although it was never told of an arrival.
  EXPECT_TRUE(sends("KR.padGone()"));
  EXPECT_EQ(std::count(sent().begin(), sent().end(), "window.KR&&KR.padHere&&KR.padHere(true)"), 0);
}

TEST_F(Backend, InputWaitsForTheWindowToBeActive) {
  active = false;
  launch();
  VirtualPad pad;
  ASSERT_TRUE(sends("window.KR&&KR.padHere&&KR.padHere(true)"));
  // X stays down until the window is active, Y is let go before. Only X may reach the page.
  pad.button(SDL_CONTROLLER_BUTTON_X, true);
  pad.button(SDL_CONTROLLER_BUTTON_Y, true);
  // The pump has to see Y down before it is released, or the press would never have been noticed
  // at all.
  ASSERT_TRUE(pumped());
  pad.button(SDL_CONTROLLER_BUTTON_Y, false);
  ASSERT_TRUE(pumped());
  for (const auto& s : sent()) EXPECT_EQ(s.find("KR.pad("), std::string::npos) << s;
  active = true;
  EXPECT_TRUE(sends("KR.pad('x',1.0)")) << "what is held is caught up";
  ASSERT_TRUE(pumped());
  for (const auto& s : sent()) EXPECT_EQ(s.find("'y'"), std::string::npos) << s;
}

TEST_F(Backend, RumbleTurnsTheMotorsOnAndOffAsAsked) {
  launch();
  VirtualPad pad;
  ASSERT_TRUE(sends("window.KR&&KR.padHere&&KR.padHere(true)"));
  fake::Replies replies;
  app->message(tw::fake::Message({{"op", "rumble"}, {"left", 1}, {"right", 0.5}, {"ms", 120}}), replies.make());
  ASSERT_EQ(replies.got.size(), 1u) << "answered without waiting for the main loop";
  EXPECT_EQ(replies.got[0], Value("ok"));
  ASSERT_TRUE(spin([&] { return !pad.rumbles.empty() && pad.rumbles.back().low == 0; }));
  // The two handles are two vibrations, so the motors may be set one after the other.
  auto on = pad.rumbles.front(), off = pad.rumbles.back();
  // Full strength is 0xFFFF; half of it, 32767.5, rounds up to 0x8000. Left drives the low motor,
  // right the high one.
  EXPECT_TRUE(std::any_of(pad.rumbles.begin(), pad.rumbles.end(),
                          [](auto r) { return r.low == 0xFFFF && r.high == 0x8000; }));
  EXPECT_EQ(off.high, 0);
  // 120 ms were asked for, 120,000 on this clock. The lower bound allows 5 ms of slack, the upper
  // one a slow machine.
  EXPECT_GE(off.at - on.at, 115'000);
  EXPECT_LE(off.at - on.at, 1'000'000);
}

TEST_F(Backend, ARumbleThePadRefusesIsReportedAsNo) {
  launch();
  VirtualPad pad;
  pad.refuse = true;
  ASSERT_TRUE(sends("window.KR&&KR.padHere&&KR.padHere(true)"));
  fake::Replies replies;
  app->message(fake::Message({{"op", "rumble"}, {"left", 1}, {"right", 1}, {"ms", 50}}), replies.make());
  ASSERT_TRUE(spin([&] { return !replies.got.empty(); }));
  EXPECT_EQ(replies.got[0], Value("no"));
  pad.refuse = false;
  app->message(fake::Message({{"op", "rumble"}, {"left", 1}, {"right", 0}, {"ms", 50}}), replies.make());
  ASSERT_TRUE(spin([&] { return replies.got.size() == 2; }));
  EXPECT_EQ(replies.got[1], Value("ok")) << "the next request tries again";
}

TEST_F(Backend, OverlappingVibrationsPlayAtTheStrongestUntilEachEnds) {
  VirtualPad pad;
  ASSERT_TRUE(spin([&] { return pads->connected().size() == 1; }));
  auto* haptics = pads->connected()[0]->haptics();
  ASSERT_TRUE(haptics);
  EXPECT_EQ(haptics->localities(),
            (std::set<Locality>{Locality::standard, Locality::leftHandle, Locality::rightHandle}));
  auto left = haptics->engine(Locality::leftHandle);
  auto both = haptics->engine(Locality::standard);
  ASSERT_TRUE(left->start() && both->start());
  auto play = [](Engine& e, float intensity, double seconds) {
    auto player = e.player({intensity, 0.5f, seconds});
    ASSERT_TRUE(player);
    ASSERT_TRUE((*player)->start());
  };
  // The left handle runs at half strength for 300 ms. From about 30 to 130 ms the full one on both
  // handles covers it, then the left is heard alone again until its own end. Hence the four levels
  // expected below.
  play(*left, 0.5f, 0.3);
  wait(30);
  play(*both, 1.0f, 0.1);
  // The low motor first falls to 0 when the longer vibration ends, so this waits for the whole
  // sequence.
  ASSERT_TRUE(spin([&] { return !pad.rumbles.empty() && pad.rumbles.back().low == 0; }));
  std::vector<std::pair<Uint16, Uint16>> levels;
  // A level repeated in a row counts once, so only the changes are compared.
  for (auto r : pad.rumbles)
    if (levels.empty() || levels.back() != std::pair(r.low, r.high)) levels.emplace_back(r.low, r.high);
  EXPECT_EQ(levels, (std::vector<std::pair<Uint16, Uint16>>{
                        {0x8000, 0}, {0xFFFF, 0xFFFF}, {0x8000, 0}, {0, 0}}));
  EXPECT_GE(pad.rumbles.back().at - pad.rumbles.front().at, 295'000);
}

TEST_F(Backend, EnginesOfAControllerThatLeftStopAndCannotStart) {
  auto pad = std::make_unique<VirtualPad>();
  ASSERT_TRUE(spin([&] { return pads->connected().size() == 1; }));
  // Kept past the unplugging: its haptics are asked for another engine after the pad has gone.
  auto controller = pads->connected()[0];
  auto engine = controller->haptics()->engine(Locality::rightHandle);
  bool stopped = false;
  engine->onStopped([&] { stopped = true; });
  ASSERT_TRUE(engine->start());
  pad.reset();
  ASSERT_TRUE(spin([&] { return stopped; }));
  EXPECT_FALSE(engine->start());
  auto player = engine->player({1, 0.5f, 0.1});
  // Either outcome will do: no player at all, or one that does not start.
  EXPECT_FALSE(player && (*player)->start());

  auto late = controller->haptics()->engine(Locality::leftHandle);
  bool told = false;
  // Set only after the engine was made, yet the stop must still reach it.
  late->onStopped([&] { told = true; });
  EXPECT_TRUE(spin([&] { return told; })) << "an engine made after leaving is stopped at once";
}

}  // namespace
}  // namespace tw
