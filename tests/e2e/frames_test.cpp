// The default page's game asks for frames only while something moves, and draws only what changed.
#include <cairo.h>
#include <gtest/gtest.h>

#include <cstring>
#include <sstream>

#include <nlohmann/json.hpp>

#include "e2e/run.h"

namespace tw::e2e {
namespace {

// Counts the frames the game asks for; `asked(ms)` is how many it asked for in that time.
const char* kCounting = R"(
  const app = TW.app.view;
  const key = code => { dispatchEvent(new KeyboardEvent('keydown', {code})); dispatchEvent(new KeyboardEvent('keyup', {code})); };
  let count = 0;
  const ask = window.requestAnimationFrame.bind(window);
  // Only the game's own loop is counted: the start menu's demo has a loop of its own.
  window.requestAnimationFrame = f => { if (f.name === 'frame') count++; return ask(f); };
  const asked = async ms => { await sleep(100); const c = count; await sleep(ms); return count - c; };
  await until(() => document.querySelector('#tables .card'));
)";

TEST(Frames, OnlyWhileTheBallMoves) {
  Sandbox s;
  s.shippedPage();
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
    TW.app.finish();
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

// After seconds of frames that each drew only what changed, the picture is the one a whole
// redraw gives. Edges drawn under a clip are smoothed a little differently, so only a clear
// difference counts: what a part left behind, or a part missing.
TEST(Frames, DrawingOnlyWhatChangedLeavesNoTrace) {
  Sandbox s;
  s.shippedPage();
  auto o = s.selftest(std::string(kCounting) + R"(
    document.querySelector('#tables .card button.primary').click();
    await until(() => app.game?.ticks > 20, 20000);
    const w = app.game.world, hold = (code, on) => dispatchEvent(new KeyboardEvent(on ? 'keydown' : 'keyup', {code}));
    hold('Space', true);
    await until(() => w.plunger.pull > 0.95);
    hold('Space', false);
    for (let i = 0; i < 12; i++) { hold(i % 2 ? 'ShiftLeft' : 'ShiftRight', true); await sleep(150); hold(i % 2 ? 'ShiftLeft' : 'ShiftRight', false); }
    // A shot shows what reached the screen: the game's last frame drawn, and one more after it.
    const drawn = async () => { await until(() => !app.frame); await new Promise(r => ask(() => ask(r))); };
    key('KeyP');
    await drawn();
    await post({op: 'shot', name: 'parts.png'});
    TW.app.renderer.layout = '';
    dispatchEvent(new Event('resize'));
    await drawn();
    await post({op: 'shot', name: 'whole.png'});
    return 'ok';
  )", 90);
  ASSERT_EQ(o.result, "ok\n") << o.log;
  auto* a = cairo_image_surface_create_from_png((s.out() / "parts.png").c_str());
  auto* b = cairo_image_surface_create_from_png((s.out() / "whole.png").c_str());
  ASSERT_EQ(cairo_surface_status(a), CAIRO_STATUS_SUCCESS);
  ASSERT_EQ(cairo_surface_status(b), CAIRO_STATUS_SUCCESS);
  int width = cairo_image_surface_get_width(a), height = cairo_image_surface_get_height(a);
  ASSERT_EQ(width, cairo_image_surface_get_width(b));
  ASSERT_EQ(height, cairo_image_surface_get_height(b));
  int differ = 0;
  std::ostringstream where;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      uint32_t p, q;
      std::memcpy(&p, cairo_image_surface_get_data(a) + y * cairo_image_surface_get_stride(a) + x * 4, 4);
      std::memcpy(&q, cairo_image_surface_get_data(b) + y * cairo_image_surface_get_stride(b) + x * 4, 4);
      for (int shift : {0, 8, 16})
        if (std::abs(int(p >> shift & 255) - int(q >> shift & 255)) > 48) {
          if (++differ < 5) where << " at " << x << "," << y << std::hex << ": " << p << " against " << q << std::dec;
          break;
        }
    }
  // A part left behind or cut off differs in tens of pixels; software GL's antialiasing at the
  // edge of a redrawn box may differ in a few, which no one can see. On a loaded machine frames
  // come further apart, so the boxes are larger and more of their edges cross parts: 3 and 5
  // such pixels have been seen there.
  EXPECT_LE(differ, 8) << where.str();
  cairo_surface_destroy(a);
  cairo_surface_destroy(b);
}

}  // namespace
}  // namespace tw::e2e
