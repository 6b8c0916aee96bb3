// The default page's lamps and score display, read back from snapshots of the real program: what
// the rules light is lit on screen, and the display's dots on screen are the ones it composed
// for the prompt, the score and a scene.
#include <cairo.h>
#include <gtest/gtest.h>

#include <cstring>
#include <nlohmann/json.hpp>

#include "e2e/run.h"

namespace tw::e2e {
namespace {

const char* kScript = R"(
  const key = code => { dispatchEvent(new KeyboardEvent('keydown', {code})); dispatchEvent(new KeyboardEvent('keyup', {code})); };
  const app = TW.app.view, r = TW.app.renderer, d = TW.app.display;
  await until(() => document.querySelector('#tables .card'));
  document.querySelector('#tables .card button.primary').click();
  await until(() => app.game?.ticks > 20);
  const g = app.game;
  TW.app.set({skillShot: false});  // the skill lane would flash and move about
  // The rightmost inlane or outlane: no ramp passes over it.
  const lanes = g.table.lanes, lane = g.sides.reduce((a, b) => (lanes[b].at[0] > lanes[a].at[0] ? b : a));
  const at = r.toScreen(...lanes[lane].at);
  const box = document.getElementById('display').getBoundingClientRect();
  // Each shot is taken paused, so the picture holds still; the panel leaves table and display free.
  const shot = async name => {
    key('KeyP');
    await until(() => !app.frame);
    await new Promise(r => requestAnimationFrame(() => requestAnimationFrame(r)));
    await post({op: 'shot', name});
    const seen = {lines: d.lines.slice(), dots: Array.from(d.dots).join('')};
    key('KeyP');
    return seen;
  };
  await sleep(600);
  const before = await shot('before.png');
  TW.app.hit({type: 'lane', index: lane});
  await sleep(600);
  const lit = await shot('lit.png');
  TW.app.jackpot();
  await sleep(1200);
  const jackpot = await shot('jackpot.png');
  return JSON.stringify({before, lit, jackpot, prompt: g.prompt(), at, ratio: devicePixelRatio, name: g.table.name,
                         box: [box.left, box.top, box.width, box.height], lane: g.lit[lane]});
)";

struct Image {
  explicit Image(const std::filesystem::path& file) : surface(cairo_image_surface_create_from_png(file.c_str())) {}
  ~Image() { cairo_surface_destroy(surface); }
  bool ok() const { return cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS; }
  int red(int x, int y) const { return channel(x, y, 16); }
  // The brightest of the three channels.
  int light(int x, int y) const { return std::max({channel(x, y, 16), channel(x, y, 8), channel(x, y, 0)}); }
  int channel(int x, int y, int shift) const {
    uint32_t argb;
    std::memcpy(&argb, cairo_image_surface_get_data(surface) + y * cairo_image_surface_get_stride(surface) + x * 4, 4);
    return int(argb >> shift & 255);
  }
  cairo_surface_t* surface;
};

// Dots whose shade on screen is not the one composed. The shades' red: 30, 110, 196, 255.
int wrongDots(const Image& image, const nlohmann::json& box, double ratio, const std::string& dots) {
  const int shades[] = {30, 110, 196, 255};
  double pitch = double(box[2]) * ratio / 128;
  int wrong = 0;
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 128; ++x) {
      int px = int(double(box[0]) * ratio + (x + 0.5) * pitch), py = int(double(box[1]) * ratio + (y + 0.5) * pitch);
      if (std::abs(image.red(px, py) - shades[dots[size_t(y * 128 + x)] - '0']) > 30) ++wrong;
    }
  return wrong;
}

TEST(Show, LampsAndTheDisplayAsOnScreen) {
  Sandbox s;
  s.shippedPage();
  auto o = s.selftest(kScript, 90);
  auto r = nlohmann::json::parse(o.result, nullptr, false);
  ASSERT_FALSE(r.is_discarded()) << o.result << o.log;
  Image before(s.out() / "before.png"), lit(s.out() / "lit.png"), jackpot(s.out() / "jackpot.png");
  ASSERT_TRUE(before.ok() && lit.ok() && jackpot.ok());
  double ratio = r["ratio"];

  // The lane made lights its insert.
  EXPECT_EQ(r["lane"], true);
  int x = int(double(r["at"][0]) * ratio), y = int(double(r["at"][1]) * ratio);
  EXPECT_GT(lit.light(x, y), before.light(x, y) + 60) << "the lane's insert at " << x << "," << y << " stays dark";

  // The display: the ball and the score, a page of the prompt, then the jackpot's scene; on
  // screen exactly as composed.
  EXPECT_EQ(r["before"]["lines"][0], nlohmann::json("BALL 1"));
  EXPECT_EQ(r["before"]["lines"][1], nlohmann::json("0"));
  std::string prompt = r["prompt"], page = r["lit"]["lines"][2];
  for (auto& c : prompt) c = char(std::toupper(static_cast<unsigned char>(c)));
  EXPECT_FALSE(page.empty());
  EXPECT_NE(prompt.find(page), std::string::npos) << page << " is not part of " << prompt;
  EXPECT_EQ(r["jackpot"]["lines"][0], nlohmann::json("JACKPOT"));
  for (const auto& [image, seen] : {std::pair{&before, r["before"]}, {&lit, r["lit"]}, {&jackpot, r["jackpot"]}}) {
    std::string dots = seen["dots"];
    EXPECT_GT(std::count_if(dots.begin(), dots.end(), [](char c) { return c == '3'; }), 40) << seen["lines"];
    EXPECT_LE(wrongDots(*image, r["box"], ratio, dots), 4) << seen["lines"];
  }
}

}  // namespace
}  // namespace tw::e2e
