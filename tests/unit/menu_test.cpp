#include <gtest/gtest.h>

#include "fakes/platform.h"

namespace tw {
namespace {

using enum Action;
const MenuRow sep{"-", std::nullopt, "", 0};

TEST(Menus, TheThreeMenusWithEveryRowInOrder) {
  fake::Platform p;
  auto app = p.launched();
  const std::vector<Menu> expected = {
      {"Tiltwick",
       {{"About Tiltwick", about, "", 1048576},
        {"Check for Updates\xE2\x80\xA6", checkForUpdates, "", 1048576},
        {"Check for Updates Automatically", toggleAutoUpdates, "", 1048576},
        sep,
        {"Hide Tiltwick", hide, "h", 1048576},
        {"Quit Tiltwick", terminate, "q", 1048576}}},
      {"Edit",
       {{"Undo", undo, "z", 1048576},
        {"Redo", redo, "z", 1179648},
        sep,
        {"Cut", cut, "x", 1048576},
        {"Copy", copy, "c", 1048576},
        {"Paste", paste, "v", 1048576},
        {"Select All", selectAll, "a", 1048576}}},
      {"Window",
       {{"Minimize", miniaturize, "m", 1048576},
        {"Close", close, "w", 1048576},
        {"Full Screen", toggleFullScreen, "f", 1310720}}},
  };
  EXPECT_EQ(p.menuBar.menus, expected);
  EXPECT_EQ(p.menuBar.events, app.get());
}

TEST(Menus, InstalledFirstAlsoInSelfTestModeAndWhenStartUpStops) {
  fake::Platform p;
  std::filesystem::remove(p.resources() / "web" / "index.html");
  auto stopped = p.launched();
  EXPECT_EQ(p.menuBar.installs, 1);
  fake::Platform q;
  auto testing = q.launched({"--selftest", "s.js", "out"});
  EXPECT_EQ(q.menuBar.installs, 1);
}

TEST(Menus, EachActionReachesTheObjectThatHandlesIt) {
  fake::Platform p;
  auto app = p.launched();
  auto& window = *p.toolkit.last;
  auto& web = p.web();
  auto& bar = p.menuBar;

  bar.choose("About Tiltwick");
  EXPECT_EQ(bar.abouts, 1);
  bar.choose("Hide Tiltwick");
  bar.choose("Minimize");
  EXPECT_EQ(window.minimized, 2);
  bar.choose("Close");
  EXPECT_EQ(window.closed, 1);
  bar.choose("Full Screen");
  EXPECT_TRUE(window.fullScreen);
  bar.choose("Full Screen");
  EXPECT_FALSE(window.fullScreen);
  for (auto title : {"Undo", "Redo", "Cut", "Copy", "Paste", "Select All"}) bar.choose(title);
  EXPECT_EQ(web.edits, (std::vector<Edit>{Edit::undo, Edit::redo, Edit::cut, Edit::copy,
                                          Edit::paste, Edit::selectAll}));
  bar.choose("Check for Updates\xE2\x80\xA6");
  bar.choose("Check for Updates Automatically");
  EXPECT_EQ(p.framework.last->checks.size(), 1u);
  EXPECT_FALSE(p.framework.last->automatic);
  EXPECT_EQ(p.shell.terminations, 0);
  bar.choose("Quit Tiltwick");
  EXPECT_EQ(p.shell.terminations, 1);
}

TEST(Menus, ActionsWithoutTheirObjectDoNothing) {
  fake::Platform p;
  std::filesystem::remove(p.resources() / "web" / "index.html");
  auto app = p.launched();  // stops before the window exists
  for (auto action : {undo, paste, hide, miniaturize, close, toggleFullScreen}) app->perform(action);
  EXPECT_FALSE(app->window);
}

}  // namespace
}  // namespace tw
