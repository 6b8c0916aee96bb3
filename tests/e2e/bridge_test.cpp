#include <gtest/gtest.h>

#include "e2e/run.h"

namespace tw::e2e {
namespace {

// Posts the body and says what came back.
const char* kPoster = R"(
  const told = body => post(body).then(v => 'value ' + JSON.stringify(v), e => 'error ' + e.message);
)";

TEST(Bridge, MalformedMessagesAreRejected) {
  Sandbox s;
  s.page("index.html", readyPage());
  auto o = s.selftest(std::string(kPoster) + R"(
    const bodies = ['list', 3, [{op: 'list'}], {}, null, {op: 1}, {op: null}, {ops: 'list'},
                    {op: ['list']}, {op: true}];
    return (await Promise.all(bodies.map(told))).join('|');
  )");
  std::string expected;
  for (int i = 0; i < 10; ++i) expected += std::string(i ? "|" : "") + "error bad message";
  EXPECT_EQ(o.result, expected + "\n");
}

// Only "op" and the command's own entries are read: a body that is cyclic, deeply nested or
// shares its objects over and over (2^40 values when walked) is served at once.
TEST(Bridge, OnlyTheEntriesACommandReadsAreLookedAt) {
  Sandbox s;
  s.page("index.html", readyPage());
  auto o = s.selftest(std::string(kPoster) + R"(
    const cyclic = {op: 'getSettings'}; cyclic.self = cyclic;
    let deep = {}; for (let i = 0; i < 5000; i++) deep = {d: deep};
    deep.op = 'getSettings';
    let shared = {}; for (let i = 0; i < 40; i++) shared = {a: shared, b: [shared, shared]};
    const bodies = [cyclic, deep, {op: 'getSettings', x: shared}, {op: 'playing', on: true, x: shared},
                    {op: cyclic}];
    return (await Promise.all(bodies.map(told))).join('|');
  )", 30);
  EXPECT_EQ(o.result, R"(value "{}"|value "{}"|value "{}"|value true|error bad message)" "\n");
}

// Each entry is taken from the page's value only when it holds the kind asked for, and a string
// with characters JSON escapes is read whole.
TEST(Bridge, EntriesOfAnotherKindTakeTheirDefault) {
  Sandbox s;
  s.page("index.html", readyPage());
  auto o = s.selftest(std::string(kPoster) + R"(
    const bodies = [{op: 'save', name: 'K', json: 7}, {op: 'save', name: 'K', json: 'k'},
                    {op: 'save', name: 'K', json: 'k2', over: 1}, {op: 'save', name: 'Say "hi"\\', json: 'q'},
                    {op: 'setSettings', json: false}, {op: 'getSettings'}];
    const replies = [];
    for (const body of bodies) replies.push(await told(body));
    return replies.join('|');
  )");
  EXPECT_EQ(o.result, R"(value {"error":"That name can't be used."}|value {"file":"K.pinball"}|)"
                      R"(value {"exists":true}|value {"file":"Say -hi--.pinball"}|value true|value "{}")" "\n");
  EXPECT_EQ(slurp(s.out() / "Tables" / "K.pinball"), "k");
}

// A lone surrogate is no character UTF-8 can hold: it becomes U+FFFD, and the text after it stays.
TEST(Bridge, LoneSurrogatesBecomeReplacementCharacters) {
  Sandbox s;
  s.page("index.html", readyPage());
  auto o = s.selftest(R"(
    await post({op: 'setSettings', json: '\ud800x\udc00y'});
    const saved = await post({op: 'save', name: 'n\udfff', json: 'j\ud800k'});
    const listed = await post({op: 'list'});
    // Long texts take another road: both kinds JavaScriptCore keeps them in.
    await post({op: 'save', name: 'long', json: 'é🎱'.repeat(600) + '\udc00' + 'z'.repeat(600)});
    await post({op: 'save', name: 'plain', json: 'a'.repeat(3000)});
    return [await post({op: 'getSettings'}), saved.file, listed[0].file, listed[0].json].join('|');
  )");
  EXPECT_EQ(o.result, "\uFFFDx\uFFFDy|n\uFFFD.pinball|n\uFFFD.pinball|j\uFFFDk\n");
  EXPECT_EQ(slurp(s.out() / "settings.json"), "\uFFFDx\uFFFDy");
  std::string twice;
  for (int i = 0; i < 600; ++i) twice += "é🎱";
  EXPECT_EQ(slurp(s.out() / "Tables" / "long.pinball"), twice + "\uFFFD" + std::string(600, 'z'));
  EXPECT_EQ(slurp(s.out() / "Tables" / "plain.pinball"), std::string(3000, 'a'));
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
