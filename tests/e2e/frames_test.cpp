// The default page asks for frames only while something moves.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "e2e/run.h"

namespace tw::e2e {
namespace {

// Counts the frames the page asks for; `asked(ms)` is how many it asked for in that time.
const char* kCounting = R"(
  const sleep = ms => new Promise(r => setTimeout(r, ms));
  const until = async (test, ms = 10000) => {
    for (const t0 = performance.now(); !test(); await sleep(20)) if (performance.now() - t0 > ms) return false;
    return true;
  };
  const app = TW.app.state;
  const key = code => { dispatchEvent(new KeyboardEvent('keydown', {code})); dispatchEvent(new KeyboardEvent('keyup', {code})); };
  let count = 0;
  const ask = window.requestAnimationFrame.bind(window);
  window.requestAnimationFrame = f => { count++; return ask(f); };
  const asked = async ms => { await sleep(100); const c = count; await sleep(ms); return count - c; };
  await until(() => document.querySelector('#tables .card'));
)";

TEST(Frames, OnlyWhileTheBallMoves) {
  Sandbox s;
  std::filesystem::remove_all(s.web());
  std::filesystem::create_directory_symlink(TILTWICK_WEB_DIR, s.web());
  auto o = s.selftest(std::string(kCounting) + R"(
    // More than one frame in a row shows that the loop goes on by itself.
    const menu = await asked(400);
    document.querySelector('#tables .card button.primary').click();
    await until(() => app.game?.ticks > 20, 20000);
    const playing = await asked(400);
    key('KeyP');
    const paused = await asked(400);
    const resized = count;
    dispatchEvent(new Event('resize'));
    await sleep(200);
    const redrawn = count - resized;
    key('KeyP');
    const resumed = await asked(400);
    const g = app.game;
    g.ball = g.table.balls;
    g.state = 'drained';
    g.wait = 0;
    await until(() => g.over);
    const over = await asked(400);
    key('Escape');
    const back = await asked(400);
    return JSON.stringify({menu, playing: playing > 1, paused, redrawn, resumed: resumed > 1, over, back, screen: app.screen});
  )", 90);
  EXPECT_EQ(o.status, 0) << o.log;
  auto r = nlohmann::json::parse(o.result, nullptr, false);
  ASSERT_FALSE(r.is_discarded()) << o.result;
  EXPECT_EQ(r, nlohmann::json::parse(R"({"menu": 0, "playing": true, "paused": 0, "redrawn": 1,
                                         "resumed": true, "over": 0, "back": 0, "screen": "menu"})"));
}

}  // namespace
}  // namespace tw::e2e
