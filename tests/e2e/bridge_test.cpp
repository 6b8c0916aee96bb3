#include <gtest/gtest.h>

#include "e2e/run.h"

namespace tw::e2e {
namespace {

// Posts each body and collects what came back, in order.
const char* kPoster = R"(
  const post = body => window.webkit.messageHandlers.kickrail.postMessage(body)
    .then(v => 'value ' + JSON.stringify(v), e => 'error ' + e.message);
)";

TEST(Bridge, MalformedMessagesAreRejected) {
  Sandbox s;
  s.page("index.html", readyPage());
  auto o = s.selftest(std::string(kPoster) + R"(
    const bodies = ['list', 3, [{op: 'list'}], {}, null, {op: 1}, {op: null}, {ops: 'list'},
                    {op: ['list']}, {op: true}];
    return (await Promise.all(bodies.map(post))).join('|');
  )");
  std::string expected;
  for (int i = 0; i < 10; ++i) expected += std::string(i ? "|" : "") + "error bad message";
  EXPECT_EQ(o.result, expected + "\n");
}

TEST(Bridge, DeepAndCyclicBodiesGetOneReplyEach) {
  Sandbox s;
  s.page("index.html", readyPage());
  auto o = s.selftest(std::string(kPoster) + R"(
    const cyclic = {op: 'x'}; cyclic.self = cyclic;
    let deep = {}; for (let i = 0; i < 5000; i++) deep = {d: deep};
    deep.op = 'x';
    const replies = await Promise.all([post(cyclic), post(deep)]);
    return replies.join('|');
  )");
  EXPECT_EQ(o.result, "error bad message|error bad message\n");
}

// A body whose objects are shared over and over stands for far more values than the page holds;
// it is refused within seconds. A large array that is really there is served.
TEST(Bridge, BodiesThatExpandBeyondBoundsAreRefused) {
  Sandbox s;
  s.page("index.html", readyPage());
  auto o = s.selftest(std::string(kPoster) + R"(
    let shared = {}; for (let i = 0; i < 40; i++) shared = {a: shared, b: [shared, shared]};
    const bodies = [{op: 'getSettings', x: shared}, {op: 'getSettings', x: new Array(100000).fill(1.5)}];
    return (await Promise.all(bodies.map(post))).join('|');
  )", 30);
  EXPECT_EQ(o.result, "error bad message|value \"{}\"\n");
}

// A lone surrogate is no character UTF-8 can hold: it becomes U+FFFD, and the text after it stays.
TEST(Bridge, LoneSurrogatesBecomeReplacementCharacters) {
  Sandbox s;
  s.page("index.html", readyPage());
  auto o = s.selftest(R"(
    const post = body => window.webkit.messageHandlers.kickrail.postMessage(body);
    await post({op: 'setSettings', json: '\ud800x\udc00y'});
    const saved = await post({op: 'save', name: 'n\udfff', json: 'j\ud800k'});
    const listed = await post({op: 'list'});
    return [await post({op: 'getSettings'}), saved.file, listed[0].file, listed[0].json].join('|');
  )");
  EXPECT_EQ(o.result, "\uFFFDx\uFFFDy|n\uFFFD.pinball|n\uFFFD.pinball|j\uFFFDk\n");
  EXPECT_EQ(slurp(s.out() / "settings.json"), "\uFFFDx\uFFFDy");
}

TEST(Bridge, PostingWorksBeforeReadiness) {
  Sandbox s;
  s.page("index.html", R"(<!doctype html><script>
    window.KR = {app: {ready: window.webkit.messageHandlers.kickrail.postMessage({})
      .catch(e => { window.early = e.message; })}};
  </script>)");
  auto o = s.selftest("return window.early");
  EXPECT_EQ(o.result, "bad message\n");
}

}  // namespace
}  // namespace tw::e2e
