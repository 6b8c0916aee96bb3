/*
 * Runs tables of cases through two pure functions: one picks, for each of two motors, the
 * strongest vibration still playing at a given moment, the other turns an intensity into a 16-bit
 * level. The caller passes the time in, so no clock is involved.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/sdl/strongest.h"

namespace tw {
namespace {

struct Case {
  const char* what;
  std::vector<Vibration> low, high;
  std::int64_t now;
  Levels want;
};

TEST(Strongest, EachMotorPlaysItsStrongestUntilItEnds) {
  // Each pair is a level and the moment it ends. At 1000 the stronger 0xFFFF plays; from 1100 on
  // only 0x8000 is left.
  const std::vector<Vibration> overlap{{0x8000, 1300}, {0xFFFF, 1100}};
  const Case cases[] = {
      {"nothing playing", {}, {}, 1000, {0, 0, 1000, {}}},
      {"one vibration", {{0x8000, 1300}}, {}, 1000, {0x8000, 0, 1300, 1300}},
      {"the stronger wins while it lasts", overlap, {}, 1000, {0xFFFF, 0, 1300, 1100}},
      {"an end at this moment has ended", overlap, {}, 1100, {0x8000, 0, 1300, 1300}},
      {"everything ended", overlap, {}, 1300, {0, 0, 1300, {}}},
      {"the motors apart", {{0x4000, 1200}}, {{0xFFFF, 1500}}, 1000, {0x4000, 0xFFFF, 1500, 1200}},
      {"the weaker outlasting", {{0xFFFF, 1200}}, {{0x100, 1100}, {0x200, 1900}}, 1000,
       {0xFFFF, 0x200, 1900, 1100}},
  };
  for (const auto& c : cases) {
    auto got = strongest(c.low, c.high, c.now);
    EXPECT_EQ(got.low, c.want.low) << c.what;
    EXPECT_EQ(got.high, c.want.high) << c.what;
    EXPECT_EQ(got.last, c.want.last) << c.what;
    EXPECT_EQ(got.next, c.want.next) << c.what;
  }
}

TEST(Strongest, IntensityBecomesALevelWithinRange) {
  // Out-of-range input is clamped and NaN gives 0. A half is 32767.5 of 65535, rounded up to
  // 0x8000.
  const std::pair<float, std::uint16_t> cases[] = {
      {0, 0}, {-1, 0}, {std::numeric_limits<float>::quiet_NaN(), 0},
      {0.5f, 0x8000}, {1, 0xFFFF}, {2, 0xFFFF}};
  for (auto [intensity, want] : cases) EXPECT_EQ(level(intensity), want) << intensity;
}

}  // namespace
}  // namespace tw
