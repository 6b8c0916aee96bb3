// The window in normal mode, on either kind of session.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <thread>
#include <vector>

#include "e2e/run.h"
#include "updater/server.h"

// Last: Xlib defines names such as None and Bool that the other headers use.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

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

// A window of the program on the X display, as the window manager stacks it.
struct Shown {
  ::Window id = 0;
  bool dialog = false;  // transient for another window
  int x = 0, y = 0, width = 0, height = 0;
};

// The program's viewable windows, bottom first, from the window manager's stacking list.
std::vector<Shown> stacked(Display* display, pid_t pid) {
  std::vector<Shown> out;
  auto atom = [&](const char* name) { return XInternAtom(display, name, False); };
  Atom type = None;
  int format = 0;
  unsigned long count = 0, left = 0;
  unsigned char* data = nullptr;
  if (XGetWindowProperty(display, DefaultRootWindow(display), atom("_NET_CLIENT_LIST_STACKING"), 0, 1024,
                         False, XA_WINDOW, &type, &format, &count, &left, &data) != Success || !data)
    return out;
  std::vector<::Window> windows(reinterpret_cast<::Window*>(data), reinterpret_cast<::Window*>(data) + count);
  XFree(data);
  for (auto w : windows) {
    unsigned char* owner = nullptr;
    unsigned long n = 0;
    bool ours = XGetWindowProperty(display, w, atom("_NET_WM_PID"), 0, 1, False, XA_CARDINAL, &type, &format,
                                   &n, &left, &owner) == Success && owner && n == 1 &&
                *reinterpret_cast<unsigned long*>(owner) == static_cast<unsigned long>(pid);
    if (owner) XFree(owner);
    XWindowAttributes a{};
    if (!ours || !XGetWindowAttributes(display, w, &a) || a.map_state != IsViewable) continue;
    Shown shown{w};
    ::Window parent = 0, child = 0;
    shown.dialog = XGetTransientForHint(display, w, &parent) && parent;
    XTranslateCoordinates(display, w, DefaultRootWindow(display), 0, 0, &shown.x, &shown.y, &child);
    shown.width = a.width;
    shown.height = a.height;
    out.push_back(shown);
  }
  return out;
}

// How much of the rectangle the screen shows in the colour, from 0 to 1.
double share(Display* display, const Shown& r, unsigned long rgb) {
  auto* image = XGetImage(display, DefaultRootWindow(display), r.x, r.y, unsigned(r.width), unsigned(r.height),
                          AllPlanes, ZPixmap);
  if (!image) return -1;
  long same = 0;
  for (int y = 0; y < r.height; ++y)
    for (int x = 0; x < r.width; ++x) same += (XGetPixel(image, x, y) & 0xffffff) == rgb;
  XDestroyImage(image);
  return double(same) / (double(r.width) * r.height);
}

// The second start's question is seen: on the screen, above the program's window, where the
// page would otherwise show. The page is one colour, so wherever the screen shows the dialog's
// place in that colour the dialog is hidden behind the window.
TEST(Window, TheSecondStartsQuestionIsAboveTheWindow) {
  if (onWayland()) GTEST_SKIP() << "reads the stacking and the screen from the X server";
  if (!windowManager()) GTEST_SKIP() << "no window manager to stack the windows";
  updates::test::Serving feed({{"/feed.xml", updates::test::ok("<rss version='2.0'><channel/></rss>")}});
  Sandbox s;
  spit(s.root() / "config" / "Tiltwick" / "defaults.ini",
       "[Defaults]\nUpdateFeedOverride=" + feed.base() + "/feed.xml\n");
  spit(s.root() / "state" / "Tiltwick" / "state.ini", "[Updates]\nStarts=1\n");
  constexpr unsigned long kPage = 0x07de63;
  s.page("index.html", readyPage("<style>html,body{margin:0;height:100%;background:#07de63}</style>"));
  auto pid = s.start({});
  ASSERT_NE(pid, 0);
  auto* display = XOpenDisplay(nullptr);
  ASSERT_NE(display, nullptr);
  std::vector<Shown> windows;
  double page = 0;
  auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  // Both windows up and the page drawn, then a moment for the window manager to finish.
  auto ready = [&] {
    windows = stacked(display, pid);
    if (windows.size() != 2 || !windows[0].dialog == !windows[1].dialog) return false;
    auto main = windows[0].dialog ? windows[1] : windows[0];
    main.y += main.height / 2;  // below the header bar
    main.height /= 2;
    page = share(display, main, kPage);
    return page > 0.3;
  };
  while (!ready() && std::chrono::steady_clock::now() < end)
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  windows = stacked(display, pid);
  ASSERT_EQ(windows.size(), 2u) << "the window and the question";
  EXPECT_GT(page, 0.3) << "the page was not drawn, so the screen shows nothing to compare";
  EXPECT_TRUE(windows.back().dialog) << "the question is stacked below the window";
  auto question = windows[0].dialog ? windows[0] : windows[1];
  EXPECT_LT(share(display, question, kPage), 0.01) << "the page shows where the question is";
  XCloseDisplay(display);
  kill(pid, SIGTERM);
  s.wait(pid, 10);
  EXPECT_EQ(feed.stop(), std::vector<std::string>{}) << "checked before the player answered";
}

}  // namespace
}  // namespace tw::e2e
