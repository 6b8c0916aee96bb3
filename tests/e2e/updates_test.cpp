#include <gtest/gtest.h>

#include "e2e/run.h"
#include "updater/server.h"

namespace tw::e2e {
namespace {

using updates::test::ok;
using updates::test::Serving;

const std::string kFeed =
    "<rss version='2.0' xmlns:sparkle='http://www.andymatuschak.org/xml-namespaces/sparkle'>"
    "<channel><item><title>Old</title><enclosure url='https://tiltwick.example/t.tar.gz' "
    "sparkle:version='0.0.1'/></item></channel></rss>";

// The feed, and automatic checks as a player who answered the question at the second start.
void overrideFeed(Sandbox& s, const std::string& location) {
  spit(s.root() / "config" / "Tiltwick" / "defaults.ini",
       "[Defaults]\nUpdateFeedOverride=" + location + "\nCheckForUpdatesAutomatically=true\n");
}

TEST(Updates, SelfTestModeNeverAsksTheFeed) {
  Serving feed({{"/feed.xml", ok(kFeed)}});
  Sandbox s;
  s.page("index.html", readyPage());
  overrideFeed(s, feed.base() + "/feed.xml");
  // A check at start-up would be asked for before the page has even loaded; the round trip lets
  // one that is under way reach the server.
  auto o = s.selftest(
      "await window.webkit.messageHandlers.kickrail.postMessage({op: 'playing', on: false});"
      "return 'ok'");
  EXPECT_EQ(o.result, "ok\n") << o.log;
  EXPECT_TRUE(feed.stop().empty());
  EXPECT_FALSE(std::filesystem::exists(s.root() / "state" / "Tiltwick" / "state.ini"));
}

TEST(Updates, StartingNormallyAsksTheOverrideFeedOnce) {
  Serving feed({{"/feed.xml", ok(kFeed)}});
  Sandbox s;
  s.page("index.html", readyPage());
  overrideFeed(s, feed.base() + "/feed.xml");
  s.run({}, 6);  // runs until it is stopped
  EXPECT_EQ(feed.stop(), std::vector<std::string>{"/feed.xml"});
  auto state = slurp(s.root() / "state" / "Tiltwick" / "state.ini");
  EXPECT_NE(state.find("LastCheck="), std::string::npos) << state;
}

}  // namespace
}  // namespace tw::e2e
