// The window in normal mode, on either kind of session.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <thread>

#include "e2e/run.h"

namespace tw::e2e {
namespace {

// The page notes what it sees in the settings file, then quits.
std::string reporting(const std::string& what) {
  return readyPage(R"(<script>
    setTimeout(async () => {
      await post({op: 'setSettings', json: JSON.stringify()" + what + R"()});
      await post({op: 'quit'});
    }, 1500);
  </script>)");
}

// Docks and task bars find the launcher of a window by the desktop entry's id: the app_id the
// Wayland compositor is given, the WM_CLASS on X11.
TEST(Window, NamesItselfByTheDesktopEntrysId) {
  const std::string id = TILTWICK_APP_ID;
  Sandbox s;
  if (onWayland()) {
    s.env["WAYLAND_DEBUG"] = "client";
    s.page("index.html", reporting("'shown'"));
    auto o = s.run({}, 30);
    EXPECT_EQ(o.status, 0);
    EXPECT_NE(o.log.find(".set_app_id(\"" + id + "\")"), std::string::npos);
    EXPECT_EQ(o.log.find(".set_app_id(\"tiltwick\")"), std::string::npos);
    return;
  }
  s.page("index.html", readyPage());
  auto pid = s.start({});
  ASSERT_NE(pid, 0);
  std::set<std::string> seen;
  auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (!seen.contains(id + " " + id) && std::chrono::steady_clock::now() < end) {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    seen = windowClasses();
  }
  kill(pid, SIGTERM);
  s.wait(pid, 10);
  std::string all;
  for (const auto& c : seen) all += c + "; ";
  EXPECT_TRUE(seen.contains(id + " " + id)) << all;
}

// The frame saved last time comes back: its size everywhere, its position where the display
// server gives positions (X11). Wayland gives none, so there the saved one is left as it was
// rather than overwritten with a position the program cannot know.
TEST(Window, TheSavedFrameComesBack) {
  Sandbox s;
  spit(s.root() / "state" / "Tiltwick" / "state.ini",
       "[Kickrail]\nwidth=1000\nheight=700\nx=123\ny=45\nmaximized=false\nfullscreen=false\n");
  s.page("index.html", reporting("innerWidth"));
  auto o = s.run({}, 30);
  EXPECT_EQ(o.status, 0) << o.log;
  EXPECT_EQ(slurp(s.root() / "data" / "Tiltwick" / "settings.json"), "1000");
  auto state = slurp(s.root() / "state" / "Tiltwick" / "state.ini");
  EXPECT_NE(state.find("width=1000\n"), std::string::npos) << state;
  EXPECT_NE(state.find("x=123\ny=45\n"), std::string::npos) << state;
}

// Full screen from a saved state or from the page, and back to the saved size; a saved maximised
// state comes back too. The page waits for the state it starts in, notes what it saw in the
// settings file, then quits.
TEST(Window, FullScreenAndMaximisedComeBackAndLeaveToTheSavedSize) {
  if (!windowManager()) GTEST_SKIP() << "no window manager to maximise a window or make it full screen";
  struct Case {
    const char* state;
    const char* start;
    const char* seen;
  } cases[] = {
      {"maximized=false\nfullscreen=false\n", "windowed", "\"1000,screen,1000\""},
      {"maximized=false\nfullscreen=true\n", "screen", "\"screen,1000\""},
      {"maximized=true\nfullscreen=false\n", "wide", "\"wide\""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.state);
    Sandbox s;
    spit(s.root() / "state" / "Tiltwick" / "state.ini",
         std::string("[Kickrail]\nwidth=1000\nheight=700\n") + c.state);
    s.page("index.html", readyPage(std::string("<script>const start = '") + c.start + R"(';
      const wide = () => innerWidth === screen.width;
      const full = () => wide() && innerHeight === screen.height;
      const now = () => full() ? 'screen' : wide() ? 'wide' : 'windowed';
      (async () => {
        const seen = [];
        // What was not seen in time is told, and the page still quits.
        try {
          await until(() => now() === start);
          if (start === 'windowed') {
            seen.push(innerWidth);
            await post({op: 'full'});
            await until(full);
          }
          seen.push(now());
          if (full()) {
            await post({op: 'full'});
            await until(() => innerWidth === 1000);
            seen.push(innerWidth);
          }
        } catch (e) {
          seen.push(String(e));
        }
        await post({op: 'setSettings', json: JSON.stringify(seen.join())});
        await post({op: 'quit'});
      })();
    </script>)"));
    auto o = s.run({}, 60);
    EXPECT_EQ(o.status, 0) << o.log;
    EXPECT_EQ(slurp(s.root() / "data" / "Tiltwick" / "settings.json"), c.seen) << o.log;
    auto state = slurp(s.root() / "state" / "Tiltwick" / "state.ini");
    EXPECT_NE(state.find("width=1000\nheight=700\n"), std::string::npos) << state;
    EXPECT_NE(state.find("fullscreen=false"), std::string::npos) << state;
  }
}

}  // namespace
}  // namespace tw::e2e
