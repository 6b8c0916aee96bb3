// The window in normal mode, on either kind of session.
#include <gtest/gtest.h>

#include "e2e/run.h"

namespace tw::e2e {
namespace {

// The page notes what it sees in the settings file, then quits.
std::string reporting(const std::string& what) {
  return readyPage(R"(<script>
    const post = body => window.webkit.messageHandlers.kickrail.postMessage(body);
    setTimeout(async () => {
      await post({op: 'setSettings', json: JSON.stringify()" + what + R"()});
      await post({op: 'quit'});
    }, 1500);
  </script>)");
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
// state comes back too. The page notes what it saw in the settings file, then quits.
TEST(Window, FullScreenAndMaximisedComeBackAndLeaveToTheSavedSize) {
  if (!onWayland()) GTEST_SKIP() << "Xvfb has no window manager to maximise a window or make it full screen";
  struct Case {
    const char* state;
    const char* seen;
  } cases[] = {
      {"maximized=false\nfullscreen=false\n", "\"1000,screen,1000\""},
      {"maximized=false\nfullscreen=true\n", "\"screen,1000\""},
      {"maximized=true\nfullscreen=false\n", "\"wide\""},
  };
  auto page = readyPage(R"(<script>
    const post = body => window.webkit.messageHandlers.kickrail.postMessage(body);
    const until = async (test, tries = 200) => {
      for (let i = 0; i < tries && !test(); i++) await new Promise(r => setTimeout(r, 50));
    };
    const wide = () => innerWidth === screen.width;
    const full = () => wide() && innerHeight === screen.height;
    (async () => {
      await until(wide, 60);  // a saved state comes within three seconds
      const seen = [];
      if (!wide()) {
        seen.push(innerWidth);
        await post({op: 'full'});
      }
      await until(wide);
      seen.push(full() ? 'screen' : 'wide');
      if (full()) {
        await post({op: 'full'});
        await until(() => !wide());
        seen.push(innerWidth);
      }
      await post({op: 'setSettings', json: JSON.stringify(seen.join())});
      await post({op: 'quit'});
    })();
  </script>)");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.state);
    Sandbox s;
    spit(s.root() / "state" / "Tiltwick" / "state.ini",
         std::string("[Kickrail]\nwidth=1000\nheight=700\n") + c.state);
    s.page("index.html", page);
    auto o = s.run({}, 40);
    EXPECT_EQ(o.status, 0) << o.log;
    EXPECT_EQ(slurp(s.root() / "data" / "Tiltwick" / "settings.json"), c.seen);
    auto state = slurp(s.root() / "state" / "Tiltwick" / "state.ini");
    EXPECT_NE(state.find("width=1000\nheight=700\n"), std::string::npos) << state;
    EXPECT_NE(state.find("fullscreen=false"), std::string::npos) << state;
  }
}

}  // namespace
}  // namespace tw::e2e
