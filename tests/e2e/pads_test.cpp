#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <thread>

#include "e2e/run.h"

namespace tw::e2e {
namespace {

// Runs the program on the page, which writes what it has heard into the settings file at each
// thing it hears, until that is what is wanted or half a minute has passed; gives what it heard.
std::string heard(Sandbox& s, const std::string& wanted) {
  auto pid = s.start({});
  if (pid == 0) return "";
  auto file = s.root() / "data" / "Tiltwick" / "settings.json";
  auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  std::string now;
  while ((now = slurp(file)) != wanted && std::chrono::steady_clock::now() < end)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  kill(pid, SIGTERM);
  s.wait(pid, 10);
  return now;
}

// A page of this one script, after the prelude.
std::string withPrelude(const char* script) {
  return "<!doctype html><meta charset=utf-8><script>" + std::string(kPrelude) + script;
}

// A page that takes pads only once it is ready, a second after it starts, as a real page may.
constexpr const char* kPage = R"(
  const heard = [];
  const note = what => { heard.push(what); post({op: 'setSettings', json: JSON.stringify(heard)}); };
  window.KR = {app: {ready: new Promise(done => setTimeout(() => {
    Object.assign(KR, {padHere: () => note('here'),
                       padGone: others => note(others ? 'let go' : 'gone'),
                       pad: (name, value) => note(name + '=' + value)});
    done();
  }, 1000))}};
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
    s.page("index.html", withPrelude(kPage));
    s.env["LD_PRELOAD"] = TILTWICK_PADS_PRELOAD;
    s.env["TEST_PADS"] = c.pads;
    if (c.unplug) s.env["TEST_UNPLUG"] = "1";
    EXPECT_EQ(heard(s, c.heard), c.heard) << c.pads << " pads, unplugged " << c.unplug;
  }
}

// Ready at once on its first load, then loaded again by itself: only the second load takes pads.
constexpr const char* kReloading = R"(
  if (!sessionStorage.getItem('again')) {
    sessionStorage.setItem('again', '1');
    window.KR = {app: {ready: Promise.resolve()}};
    setTimeout(() => location.reload(), 300);
  } else {
    const heard = [];
    const note = what => { heard.push(what); post({op: 'setSettings', json: JSON.stringify(heard)}); };
    window.KR = {app: {ready: Promise.resolve()}, padHere: () => note('here'),
                 padGone: () => note('gone'), pad: (name, value) => note(name + '=' + value)};
  }
</script>)";

TEST(PadsOnThePage, AReloadedPageIsToldOfThePadThere) {
  Sandbox s;
  s.page("index.html", withPrelude(kReloading));
  s.env["LD_PRELOAD"] = TILTWICK_PADS_PRELOAD;
  s.env["TEST_PADS"] = "1";
  const char* wanted = R"(["here","a=1","ly=-1"])";
  EXPECT_EQ(heard(s, wanted), wanted);
}

}  // namespace
}  // namespace tw::e2e
