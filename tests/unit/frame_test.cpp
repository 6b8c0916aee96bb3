#include <gtest/gtest.h>

#include <limits>

#include "platform/frame.h"

namespace tw::frame {
namespace {

constexpr Size kMinimum{900, 560};
constexpr Size kArea{1920, 1053};

// On a monitor of 1366 by 768 with a title bar of 46: the work area where the session tells it,
// else room left for panels.
TEST(Frame, RoomIsTheWorkAreaOrTheMonitorLessATenthLessTheTitleBar) {
  EXPECT_EQ(room({1366, 768}, Size{1366, 741}, 46), (Size{1366, 695}));
  EXPECT_EQ(room({1366, 768}, std::nullopt, 46), (Size{1366, 0.9 * 768 - 46}));
  EXPECT_EQ(room({100, 40}, std::nullopt, 46), (Size{100, 0}));
}

TEST(Frame, RestoredFitsTheSizeBetweenTheMinimumAndTheRoom) {
  constexpr double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    std::optional<Size> saved;
    std::optional<Size> area;
    std::optional<Size> applied;
  } cases[] = {
      {Size{1200, 800}, kArea, Size{1200, 800}},
      {Size{3000, 2000}, kArea, Size{1920, 1053}},  // a larger monitor then
      {Size{3000, 700}, kArea, Size{1920, 700}},
      {Size{400, 300}, kArea, kMinimum},
      {Size{3000, 2000}, std::nullopt, Size{3000, 2000}},  // no monitor to fit
      {Size{800, 600}, Size{640, 480}, Size{640, 480}},  // the screen wins over the minimum
      {Size{0, 800}, kArea, std::nullopt},
      {Size{1200, -5}, kArea, std::nullopt},
      {Size{nan, 800}, kArea, std::nullopt},
      {std::nullopt, kArea, std::nullopt},
  };
  for (const auto& c : cases) {
    auto got = restored({c.saved, Point{10, 20}, false, false}, c.area, kMinimum);
    EXPECT_EQ(got.size, c.applied) << (c.saved ? c.saved->width : -1);
    EXPECT_EQ(got.origin, (Point{10, 20}));
  }
}

// A screen smaller than the minimum makes the window smaller: it fits first.
TEST(Frame, TheLeastSizeNeverExceedsTheRoom) {
  EXPECT_EQ(least(kMinimum, kArea), kMinimum);
  EXPECT_EQ(least(kMinimum, Size{1024, 520}), (Size{900, 520}));
  EXPECT_EQ(least(kMinimum, Size{960, 480}), (Size{900, 480}));
  EXPECT_EQ(least(kMinimum, Size{640, 400}), (Size{640, 400}));
  EXPECT_EQ(least(kMinimum, std::nullopt), kMinimum);
}

TEST(Frame, RestoredKeepsTheStatesAndAnOriginOnlyWhenSaved) {
  Frame saved{std::nullopt, std::nullopt, true, true};
  EXPECT_EQ(restored(saved, kArea, kMinimum), saved);
}

TEST(Frame, SavedTakesTheSizeAndPlaceOnlyWhileWindowed) {
  const Frame before{Size{1200, 800}, Point{100, 50}, false, false};
  struct Case {
    Frame now, written;
  } cases[] = {
      {{Size{1300, 900}, Point{0, 0}, false, false}, {Size{1300, 900}, Point{0, 0}, false, false}},
      {{Size{1920, 1053}, Point{0, 27}, true, false}, {Size{1200, 800}, Point{100, 50}, true, false}},
      {{Size{1920, 1080}, Point{0, 0}, false, true}, {Size{1200, 800}, Point{100, 50}, false, true}},
      {{Size{1920, 1080}, Point{0, 0}, true, true}, {Size{1200, 800}, Point{100, 50}, true, true}},
      {{std::nullopt, std::nullopt, false, false}, before},  // not measured yet
  };
  for (const auto& c : cases) EXPECT_EQ(saved(before, c.now), c.written);
  // Maximised from the first run on: nothing windowed to bring back, the state alone.
  EXPECT_EQ(saved({}, {Size{1920, 1053}, Point{0, 27}, true, false}),
            (Frame{std::nullopt, std::nullopt, true, false}));
}

}  // namespace
}  // namespace tw::frame
