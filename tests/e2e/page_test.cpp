/*
 * Starts the real program in a fresh Sandbox for each test and judges it by what the run leaves
 * behind: the exit status, the text of result.txt and the stderr lines the Sandbox picks out. A
 * script's return value becomes the result text plus a newline, strings as they are and objects as
 * JSON.
 */
#include <gtest/gtest.h>

#include "e2e/run.h"

namespace tw::e2e {
namespace {

TEST(SelfTest, ReturnsOkQuickly) {
  Sandbox s;
  s.page("index.html", readyPage());
  auto o = s.selftest("return 'ok'");
  EXPECT_EQ(o.status, 0);
  EXPECT_EQ(o.result, "ok\n");
  EXPECT_TRUE(o.lines.empty()) << o.log;
  std::printf("self-test start to exit: %.3f s\n", o.seconds);
}

TEST(SelfTest, ValuesComeBackWhole) {
  Sandbox s;
  s.page("index.html", readyPage());
  auto o = s.selftest(
      "return {n: 1.5, i: -7, big: 12345678901, nested: {a: [true, null, 'é\\u0301 🎱 \\u2028']}}");
  // Keys are expected in sorted order, not in the script's n, i, big, nested. The bytes \xcc\x81
  // and \xe2\x80\xa8 are U+0301 and U+2028 in UTF-8, so the text must come back neither normalised
  // nor escaped.
  EXPECT_EQ(o.result,
            "{\"big\":12345678901,\"i\":-7,\"n\":1.5,\"nested\":{\"a\":[true,null,\"é\xcc\x81 🎱 "
            "\xe2\x80\xa8\"]}}\n");
}

TEST(SelfTest, ThrowingScriptWritesFailed) {
  Sandbox s;
  s.page("index.html", readyPage());
  auto o = s.selftest("await null; throw new Error('boom')");
  EXPECT_EQ(o.status, 0);
  // rfind with position 0 can match only at the start, so this is a prefix test. The failure shows
  // in the result text alone; the status stays 0.
  EXPECT_EQ(o.result.rfind("FAILED ", 0), 0u) << o.result;
  EXPECT_NE(o.result.find("boom"), std::string::npos);
  EXPECT_EQ(o.result.back(), '\n');
}

TEST(SelfTest, MissingScriptWritesNoScript) {
  Sandbox s;
  s.page("index.html", readyPage());
  // Calls run directly because selftest would write a script file first.
  auto o = s.run({"--selftest", "nowhere.js", s.out().string()});
  EXPECT_EQ(o.status, 0);
  EXPECT_EQ(o.result, "no script\n");
}

TEST(Readiness, PageWithoutKRLogsOneLineAndStillRunsTheScript) {
  Sandbox s;
  s.page("index.html", "<!doctype html><p>no KR here</p>");
  auto o = s.selftest("return 'ran'");
  EXPECT_EQ(o.result, "ran\n");
  ASSERT_EQ(o.lines.size(), 1u) << o.log;
  EXPECT_NE(o.lines[0].find("KR"), std::string::npos) << o.lines[0];
}

TEST(Navigation, NetworkLinksAreCancelledAndLocalPagesLoad) {
  Sandbox s;
  s.page("index.html", readyPage("<a id=net href='http://example.com/'>net</a>"
                                 "<a id=blank href='about:blank'>blank</a>"));
  s.page("other.html", readyPage());
  // The script runs after each readiness: first on index.html, then again on other.html.
  auto o = s.selftest(R"(
    if (location.pathname.endsWith('/other.html')) return 'other ' + location.search;
    const before = location.href;
    document.getElementById('net').click();
    document.getElementById('blank').click();
    window.open('https://example.com/');
    // The host decides the navigations before it answers a message sent after them.
    await window.webkit.messageHandlers.kickrail.postMessage({op: 'playing', on: false});
    location.href = 'other.html?stayed=' + (location.href === before);
    await new Promise(() => {});
  )");
  // The run on index.html never returns, so this text can come only from the second run;
  // stayed=true says that the two clicks and window.open left the address unchanged.
  EXPECT_EQ(o.result, "other ?stayed=true\n");
  EXPECT_TRUE(o.lines.empty()) << o.log;
}

TEST(Startup, MissingPageStopsWithOneLineAndStatusOne) {
  Sandbox s;
  auto o = s.selftest("return 'ok'");
  EXPECT_EQ(o.status, 1);
  EXPECT_FALSE(o.wrote);
  ASSERT_EQ(o.lines.size(), 1u) << o.log;
  EXPECT_NE(o.lines[0].find("index.html"), std::string::npos) << o.log;
}

}  // namespace
}  // namespace tw::e2e
