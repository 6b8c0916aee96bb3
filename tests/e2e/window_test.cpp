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

}  // namespace
}  // namespace tw::e2e
