#include <gtest/gtest.h>

#include "app/resources.h"
#include "fakes/platform.h"

namespace tw {
namespace {

using Args = std::vector<std::string>;

TEST(Testing, ReadsTheTwoArgumentsAfterTheFirstFlag) {
  const std::filesystem::path cwd = "/work";
  struct Case {
    Args args;
    std::optional<Testing> expected;
  } cases[] = {
      {{"tiltwick", "--selftest", "a.js", "outdir"}, Testing{"/work/a.js", "/work/outdir"}},
      {{"tiltwick", "--selftest", "/abs/s.js", "/tmp/o"}, Testing{"/abs/s.js", "/tmp/o"}},
      {{"tiltwick", "--selftest", "a", "b", "--selftest", "c", "d"}, Testing{"/work/a", "/work/b"}},
      {{"tiltwick", "x.pinball", "--selftest", "a", "b"}, Testing{"/work/a", "/work/b"}},
      {{"tiltwick", "--selftest", "a.js"}, std::nullopt},
      {{"tiltwick", "--selftest"}, std::nullopt},
      {{"tiltwick", "--selftest", "a.js", "--selftest", "c", "d"}, Testing{"/work/a.js", "/work/--selftest"}},
      {{"tiltwick", "--SELFTEST", "a", "b"}, std::nullopt},
      {{"tiltwick", "--selftest=a", "b", "c"}, std::nullopt},
      {{"tiltwick"}, std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(parseTesting(c.args, cwd), c.expected) << c.args.size();
}

TEST(Testing, ItsArgumentsAreKeptFromTheApplication) {
  struct Case {
    Args args, left;
  } cases[] = {
      {{"tiltwick", "--selftest", "a.js", "out", "x.pinball"}, {"tiltwick", "x.pinball"}},
      {{"tiltwick", "x.pinball", "--selftest", "a.js"}, {"tiltwick", "x.pinball"}},
      {{"tiltwick", "x.pinball"}, {"tiltwick", "x.pinball"}},
      {{"tiltwick", "--selftest", "a", "b", "--selftest", "c", "d"}, {"tiltwick"}},
      {{"tiltwick", "--selftest", "a", "b", "x", "--selftest", "c"}, {"tiltwick", "x"}},
  };
  for (const auto& c : cases) EXPECT_EQ(withoutSelfTest(c.args), c.left);
}

TEST(Testing, AnyOtherOptionIsUnknown) {
  struct Case {
    Args args;
    std::optional<std::string> unknown;
  } cases[] = {
      {{"tiltwick", "--bogus"}, "--bogus"},
      {{"tiltwick", "x.pinball", "-v", "--w"}, "-v"},
      {{"tiltwick", "x.pinball", "-", "y"}, std::nullopt},
      {{"tiltwick", "--", "--not-an-option.pinball"}, std::nullopt},
      {{"tiltwick"}, std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(unknownOption(c.args), c.unknown) << c.args.size();
  EXPECT_EQ(unknownOption(withoutSelfTest({"tiltwick", "--selftest", "s.js", "out", "--foo"})), "--foo");
}

TEST(ContentSize, IsThePageSizeScaledDownToTheRoomKeepingItsShape) {
  struct Case {
    std::optional<Size> room;
    bool testing;
    Size expected;
  } cases[] = {
      {Size{1920, 926}, false, {1440, 875}},  // room to spare: the page's own size
      {Size{2560, 1400}, false, {1440, 875}},
      {Size{1366, 645}, false, {1061, 645}},  // a laptop's screen: the height decides
      {Size{1200, 900}, false, {1200, 729}},  // a narrow one: the width
      {std::nullopt, false, {1440, 875}},
      {Size{1280, 775}, true, {1440, 875}},
      {std::nullopt, true, {1440, 875}},
  };
  for (const auto& c : cases) {
    auto got = contentSize(c.room, c.testing);
    EXPECT_DOUBLE_EQ(got.width, c.expected.width);
    EXPECT_DOUBLE_EQ(got.height, c.expected.height);
  }
}

TEST(Startup, NormalModeShowsTheWindowUnderItsAutosaveName) {
  fake::Platform p;
  auto app = p.launched();
  auto& window = *p.toolkit.last;
  EXPECT_FALSE(window.wanted.offscreen);
  EXPECT_EQ(window.wanted.title, "Tiltwick");
  EXPECT_EQ(window.wanted.minimum, (Size{900, 560}));
  EXPECT_DOUBLE_EQ(window.wanted.background.blue, 0.09);
  EXPECT_EQ(window.events, app.get());
  ASSERT_EQ(p.web().loads.size(), 1u);
  EXPECT_EQ(p.web().loads[0], p.resources() / "web" / "index.html");
  EXPECT_EQ(window.presented, std::vector<std::string>{"Kickrail"});
  EXPECT_TRUE(p.shell.lines.empty());
}

// The tables folder is there from the first start, for a player to open by hand; a self-test run
// leaves the user's folders alone, and a folder that cannot be made is said and the game goes on.
TEST(Startup, NormalModeMakesTheTablesFolder) {
  {
    fake::Platform p;
    auto app = p.launched();
    EXPECT_TRUE(std::filesystem::is_directory(p.data() / "Tiltwick" / "Tables"));
  }
  {
    fake::Platform p;
    auto app = p.launched({"--selftest", "a.js", "outdir"});
    EXPECT_FALSE(std::filesystem::exists(p.data() / "Tiltwick"));
  }
  {
    fake::Platform p;
    p.files.failing.insert("createFolders");
    auto app = p.launched();
    ASSERT_EQ(p.shell.lines.size(), 1u);
    EXPECT_NE(p.shell.lines[0].find("cannot create the tables folder"), std::string::npos);
    EXPECT_EQ(p.toolkit.last->presented, std::vector<std::string>{"Kickrail"});
  }
}

TEST(Startup, SelfTestWindowIsOffscreenAtTheFixedSize) {
  fake::Platform p;
  p.toolkit.space = Size{1280, 775};
  auto app = p.launched({"--selftest", "a.js", "outdir"});
  auto& window = *p.toolkit.last;
  EXPECT_TRUE(window.wanted.offscreen);
  EXPECT_EQ(window.wanted.content, (Size{1440, 875}));
  EXPECT_TRUE(window.presented.empty());
  EXPECT_EQ(p.web().loads.size(), 1u);
}

TEST(Startup, StopsWithOneLineWhenThePageOrTheWebViewIsMissing) {
  {
    fake::Platform p;
    std::filesystem::remove(p.resources() / "web" / "index.html");
    auto app = p.launched();
    EXPECT_EQ(p.shell.exited, 1);
    ASSERT_EQ(p.shell.lines.size(), 1u);
    EXPECT_NE(p.shell.lines[0].find("index.html"), std::string::npos);
    EXPECT_FALSE(app->web);
  }
  {
    fake::Platform p;
    p.toolkit.failEmbed = "no GL";
    auto app = p.launched();
    EXPECT_EQ(p.shell.exited, 1);
    EXPECT_EQ(p.shell.lines, std::vector<std::string>{"Tiltwick: cannot start: no GL"});
    EXPECT_TRUE(p.toolkit.last->presented.empty());
  }
}

// The renderer is asked only when the user leaves the choice to it.
TEST(Startup, TheWebViewDrawsOnThePathTheRendererOrTheUserChooses) {
  struct Case {
    std::optional<std::string> setting, gl;
    bool accelerated;
    int probes;
  } cases[] = {
      {std::nullopt, "llvmpipe (LLVM 15.0.7, 256 bits)", false, 1},
      {std::nullopt, "AMD Radeon RX 6700 XT (radeonsi, navi22)", true, 1},
      {std::nullopt, std::nullopt, true, 1},
      {"auto", "llvmpipe (LLVM 15.0.7, 256 bits)", false, 1},
      {"always", "llvmpipe (LLVM 15.0.7, 256 bits)", true, 0},
      {"never", "AMD Radeon RX 6700 XT (radeonsi, navi22)", false, 0},
  };
  for (const auto& c : cases) {
    fake::Platform p;
    if (c.setting) p.defaults.values["HardwareAcceleration"] = *c.setting;
    p.toolkit.gl = c.gl;
    auto app = p.launched();
    EXPECT_EQ(p.web().accelerated, std::vector<bool>{c.accelerated}) << c.setting.value_or("-") << c.gl.value_or("-");
    EXPECT_EQ(p.toolkit.probes, c.probes);
  }
}

TEST(Resources, OverrideThenBuildTreeThenInstallPrefix) {
  fake::TempDir t;
  std::filesystem::create_directories(t.path / "build" / "web");
  EXPECT_EQ(resourceFolder(std::filesystem::path("/res"), t.path / "build" / "tiltwick"), "/res");
  EXPECT_EQ(resourceFolder(std::filesystem::path("res"), "/x/tiltwick"),
            std::filesystem::current_path() / "res");
  EXPECT_EQ(resourceFolder(std::nullopt, t.path / "build" / "tiltwick"), t.path / "build");
  EXPECT_EQ(resourceFolder(std::filesystem::path(""), t.path / "build" / "tiltwick"), t.path / "build");
  EXPECT_EQ(resourceFolder(std::nullopt, t.path / "bin" / "tiltwick"),
            t.path / "share" / "tiltwick");
}

}  // namespace
}  // namespace tw
