#include <gtest/gtest.h>

#include "fakes/platform.h"

namespace tw {
namespace {

TEST(Readiness, SuccessMarksReadyAndLogsNothing) {
  fake::Platform p;
  auto app = p.launched();
  app->finished();
  ASSERT_EQ(p.web().calls.size(), 1u);
  EXPECT_EQ(p.web().calls[0].body, "await KR.app.ready; return true");
  EXPECT_TRUE(p.web().calls[0].args.empty());
  EXPECT_FALSE(app->ready);
  p.web().finish(Value(true));
  EXPECT_TRUE(app->ready);
  EXPECT_TRUE(p.shell.lines.empty());
}

TEST(Readiness, FailureLogsOneLineAndStillCountsAsReady) {
  fake::Platform p;
  auto app = p.launched();
  app->finished();
  p.web().finish(Failure("ReferenceError: Can't find variable: KR"));
  EXPECT_TRUE(app->ready);
  EXPECT_EQ(p.shell.lines,
            std::vector<std::string>{"Tiltwick: ReferenceError: Can't find variable: KR"});
}

TEST(Readiness, QueuedFilesWaitUntilReadyThenDrainInOrder) {
  fake::Platform p;
  auto app = p.launched();
  app->opened({"/t/one.pinball", "/t/two.pinball"});
  EXPECT_EQ(app->waiting.size(), 2u);
  app->finished();
  EXPECT_EQ(app->waiting.size(), 2u);  // a finished load alone is not readiness
  p.web().finish(Value(true));
  EXPECT_TRUE(app->waiting.empty());
}

TEST(Readiness, SelfTestRunsTheScriptAfterEveryReadiness) {
  fake::Platform p;
  auto app = p.launched({"--selftest", "none.js", "out"});
  app->finished();
  p.web().finish(Failure("no KR"));
  ASSERT_EQ(p.web().calls.size(), 1u);
  EXPECT_EQ(p.web().calls[0].body, "return 'no script'");
  p.web().calls.clear();
  app->finished();  // a later load, after a crash for instance
  p.web().finish(Value(true));
  EXPECT_EQ(p.web().calls.size(), 1u);
  EXPECT_EQ(p.shell.lines.size(), 1u);
}

TEST(Readiness, NormalModeRunsNoScript) {
  fake::Platform p;
  auto app = p.launched();
  app->finished();
  p.web().finish(Value(true));
  EXPECT_TRUE(p.web().calls.empty());
}

TEST(Navigation, OnlyFileLocationsPass) {
  fake::Platform p;
  auto app = p.app();
  struct Case {
    const char* location;
    bool allowed;
  } cases[] = {
      {"file:///usr/share/tiltwick/web/index.html", true},
      {"file:///tmp/other.html#x", true},
      {"FILE:///tmp/x.html", true},
      {"http://example.com/", false},
      {"https://example.com/file:///", false},
      {"about:blank", false},
      {"data:text/html,hi", false},
      {"javascript:alert(1)", false},
      {"filesystem:file:///x", false},
      {"", false},
      {"/tmp/x.html", false},
  };
  for (const auto& c : cases) EXPECT_EQ(app->decide(c.location), c.allowed) << c.location;
}

TEST(Navigation, ADeadPageProcessReloadsThePage) {
  fake::Platform p;
  auto app = p.launched();
  app->terminated();
  app->terminated();
  EXPECT_EQ(p.web().reloads, 2);
}

TEST(Page, CallsWhenThereIsAWebViewAndOtherwiseDoesNothing) {
  fake::Platform p;
  auto app = p.app();
  app->page.padGone(false);  // before launch: no web view, no crash
  app->launched();
  app->page.padGone(false);
  EXPECT_EQ(p.web().evaluated, std::vector<std::string>{"KR.padGone()"});
}

}  // namespace
}  // namespace tw
