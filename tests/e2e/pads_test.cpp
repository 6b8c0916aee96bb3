#include <gtest/gtest.h>

#include "e2e/run.h"

namespace tw::e2e {
namespace {

// A page that takes pads only once it is ready, a second after it starts, as a real page may;
// it writes down what it heard into the settings file and quits.
constexpr const char* kPage = R"(<!doctype html><meta charset=utf-8><script>
  const heard = [];
  const post = body => window.webkit.messageHandlers.kickrail.postMessage(body);
  window.KR = {app: {ready: new Promise(done => setTimeout(() => {
    Object.assign(KR, {padHere: () => heard.push('here'),
                       padGone: others => heard.push(others ? 'let go' : 'gone'),
                       pad: (name, value) => heard.push(name + '=' + value)});
    done();
  }, 1000))}};
  setTimeout(async () => {
    await post({op: 'setSettings', json: JSON.stringify(heard)});
    await post({op: 'quit'});
  }, 5500);
</script>)";

TEST(PadsOnThePage, AreToldWhenPluggedInBeforeThePageAndWhenTheLastLeaves) {
  struct Case {
    const char* pads;
    bool unplug;
    const char* heard;
  } cases[] = {
      {"1", false, R"(["here","a=1","ly=-1"])"},
      {"1", true, R"(["here","a=1","ly=-1","gone"])"},  // pulled out while held: no release
      {"2", true, R"(["here","a=1","ly=-1","let go"])"},  // the other pad stays
  };
  for (const auto& c : cases) {
    Sandbox s;
    s.page("index.html", kPage);
    s.env["LD_PRELOAD"] = TILTWICK_PADS_PRELOAD;
    s.env["TEST_PADS"] = c.pads;
    if (c.unplug) s.env["TEST_UNPLUG"] = "1";
    auto o = s.run({}, 30);
    EXPECT_EQ(o.status, 0) << o.log;
    EXPECT_EQ(slurp(s.root() / "data" / "Tiltwick" / "settings.json"), c.heard)
        << c.pads << " pads, unplugged " << c.unplug;
  }
}

// Ready at once on its first load, then loaded again by itself: only the second load takes pads.
constexpr const char* kReloading = R"(<!doctype html><meta charset=utf-8><script>
  if (!sessionStorage.getItem('again')) {
    sessionStorage.setItem('again', '1');
    window.KR = {app: {ready: Promise.resolve()}};
    setTimeout(() => location.reload(), 300);
  } else {
    const heard = [];
    const post = body => window.webkit.messageHandlers.kickrail.postMessage(body);
    window.KR = {app: {ready: Promise.resolve()}, padHere: () => heard.push('here'),
                 padGone: () => heard.push('gone'), pad: (name, value) => heard.push(name + '=' + value)};
    setTimeout(async () => {
      await post({op: 'setSettings', json: JSON.stringify(heard)});
      await post({op: 'quit'});
    }, 4000);
  }
</script>)";

TEST(PadsOnThePage, AReloadedPageIsToldOfThePadThere) {
  Sandbox s;
  s.page("index.html", kReloading);
  s.env["LD_PRELOAD"] = TILTWICK_PADS_PRELOAD;
  s.env["TEST_PADS"] = "1";
  auto o = s.run({}, 30);
  EXPECT_EQ(o.status, 0) << o.log;
  EXPECT_EQ(slurp(s.root() / "data" / "Tiltwick" / "settings.json"), R"(["here","a=1","ly=-1"])");
}

}  // namespace
}  // namespace tw::e2e
