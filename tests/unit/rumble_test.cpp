#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>

#include "fakes/controllers.h"
#include "fakes/haptics.h"
#include "fakes/queue.h"
#include "rumble/rumble.h"

namespace tw {
namespace {

struct RumbleTest : ::testing::Test {
  fake::Serial serial;
  fake::Controllers controllers;
  std::shared_ptr<Rumble> rumble = Rumble::make(serial, controllers);
  fake::Haptics haptics;
  std::shared_ptr<fake::Controller> pad = controller(&haptics);

  static std::shared_ptr<fake::Controller> controller(fake::Haptics* h, bool extended = true) {
    auto c = fake::controller(extended);
    c->rumble = h;
    return c;
  }

  // Plays and returns the report, checking that it arrives only through the service's queue.
  std::string play(float left, float right, double ms = 50) {
    std::optional<std::string> said;
    rumble->play(left, right, ms, [&](std::string s) { said = std::move(s); });
    EXPECT_FALSE(said);
    serial.drain();
    return said.value_or("(no report)");
  }
  void use(const Pad& c) {
    rumble->use(c);
    serial.drain();
  }
};

TEST_F(RumbleTest, ReportsNoneWithoutTargetAndNoWithoutHaptics) {
  EXPECT_EQ(play(1, 1), "none");
  use(controller(nullptr));
  EXPECT_EQ(play(1, 1), "no");
}

TEST_F(RumbleTest, PlaysEachHandleWithItsOwnIntensity) {
  use(pad);
  EXPECT_EQ(play(0, 0), "ok");
  EXPECT_TRUE(haptics.made.empty());

  EXPECT_EQ(play(0.5f, 0), "ok");
  ASSERT_EQ(haptics.made.size(), 1u);
  auto& left = *haptics.made[0];
  EXPECT_EQ(left.locality, Locality::leftHandle);
  EXPECT_TRUE(left.hapticsOnly);
  ASSERT_EQ(left.played.size(), 1u);
  EXPECT_FLOAT_EQ(left.played[0].intensity, 0.5f);
  EXPECT_FLOAT_EQ(left.played[0].sharpness, 0.5f);

  EXPECT_EQ(play(2, -1), "ok");
  EXPECT_FLOAT_EQ(left.played.back().intensity, 1.0f);
  EXPECT_TRUE(haptics.at(Locality::rightHandle).empty());

  EXPECT_EQ(play(NAN, 0.25f), "ok");
  EXPECT_EQ(left.played.size(), 2u) << "NaN is not played";
  ASSERT_EQ(haptics.at(Locality::rightHandle).size(), 1u);
  EXPECT_FLOAT_EQ(haptics.at(Locality::rightHandle)[0]->played[0].intensity, 0.25f);
  EXPECT_EQ(haptics.made.size(), 2u);
  EXPECT_EQ(left.starts, 1) << "a running engine is not started again";
}

TEST_F(RumbleTest, WithoutBothHandlesTheDefaultLocalityTakesTheGreater) {
  const std::set<Locality> places[] = {{Locality::standard}, {Locality::standard, Locality::leftHandle}};
  for (const auto& set : places) {
    fake::Haptics h;
    h.places = set;
    use(controller(&h));
    EXPECT_EQ(play(0.3f, 0.8f), "ok");
    EXPECT_EQ(play(NAN, 0.6f), "ok");
    EXPECT_EQ(play(3, NAN), "ok");
    ASSERT_EQ(h.made.size(), 1u);
    EXPECT_EQ(h.made[0]->locality, Locality::standard);
    ASSERT_EQ(h.made[0]->played.size(), 3u);
    EXPECT_FLOAT_EQ(h.made[0]->played[0].intensity, 0.8f);
    EXPECT_FLOAT_EQ(h.made[0]->played[1].intensity, 0.6f);
    EXPECT_FLOAT_EQ(h.made[0]->played[2].intensity, 1.0f);
  }
}

TEST_F(RumbleTest, DurationIsLimitedToItsRange) {
  const double inf = std::numeric_limits<double>::infinity();
  const std::pair<double, double> cases[] = {
      {50, 0.05}, {0, 0.02}, {-5, 0.02}, {NAN, 0.02}, {-inf, 0.02}, {19, 0.02}, {20, 0.02},
      {21, 0.021}, {999, 0.999}, {1000, 1.0}, {5000, 1.0}, {inf, 1.0},
  };
  use(pad);
  for (auto [ms, seconds] : cases) {
    EXPECT_EQ(play(1, 0, ms), "ok");
    EXPECT_DOUBLE_EQ(haptics.made[0]->played.back().seconds, seconds) << ms;
  }
}

TEST_F(RumbleTest, KeepsTheSixMostRecentPlayersWithoutStoppingTheOthers) {
  use(pad);
  for (int i = 0; i < 6; ++i) play(1, 0);
  auto& left = *haptics.made[0];
  EXPECT_EQ(left.released, 0);
  play(1, 0);
  EXPECT_EQ(left.released, 1);
  EXPECT_EQ(left.played.size(), 7u);
  play(1, 0);
  EXPECT_EQ(left.released, 2);
}

TEST_F(RumbleTest, AStoppedOrResetEngineIsStartedAgain) {
  use(pad);
  play(1, 0);
  auto left = haptics.made[0];
  left->stopped();
  serial.drain();
  EXPECT_EQ(play(1, 0), "ok");
  EXPECT_EQ(left->starts, 2);
  left->reset();
  serial.drain();
  EXPECT_EQ(play(1, 0), "ok");
  EXPECT_EQ(left->starts, 3);
  EXPECT_EQ(haptics.made.size(), 1u);
}

TEST_F(RumbleTest, HandlersHoldNeitherTheServiceNorTheMotor) {
  use(pad);
  play(1, 0);
  auto left = haptics.made[0];
  use(controller(&haptics));
  EXPECT_FALSE(left->alive);
  left->stopped();
  serial.drain();  // the motor is gone: nothing to mark
  rumble.reset();
  left->reset();
  EXPECT_TRUE(serial.tasks.empty());
}

TEST_F(RumbleTest, AFailedStepReportsNoAndMakesANewEngineNextTime) {
  for (auto fail : {&fake::EngineLog::failStart, &fake::EngineLog::failPlayer,
                    &fake::EngineLog::failPlay}) {
    fake::Haptics h;
    h.next.*fail = true;
    use(controller(&h));
    EXPECT_EQ(play(1, 0), "no");
    ASSERT_EQ(h.made.size(), 1u);
    EXPECT_FALSE(h.made[0]->alive);
    h.next.*fail = false;
    EXPECT_EQ(play(1, 0), "ok");
    ASSERT_EQ(h.made.size(), 2u);
    EXPECT_EQ(h.made[1]->played.size(), 1u);
  }
}

TEST_F(RumbleTest, AFailedLocalityLeavesTheOtherPlaying) {
  haptics.unmakeable = {Locality::rightHandle};
  use(pad);
  EXPECT_EQ(play(0.7f, 0.9f), "no");
  ASSERT_EQ(haptics.made.size(), 1u);
  EXPECT_FLOAT_EQ(haptics.made[0]->played[0].intensity, 0.7f);
  haptics.unmakeable = {Locality::leftHandle};
  use(controller(&haptics));
  EXPECT_EQ(play(0.7f, 0.9f), "no");
  EXPECT_FLOAT_EQ(haptics.at(Locality::rightHandle)[0]->played[0].intensity, 0.9f);
}

TEST_F(RumbleTest, UseKeepsTheEnginesOfTheSameTargetAndDropsThoseOfAnother) {
  use(pad);
  play(1, 1);
  use(pad);
  play(1, 1);
  EXPECT_EQ(haptics.made.size(), 2u);
  EXPECT_EQ(haptics.made[0]->starts, 1);

  fake::Haptics other;
  use(controller(&other));
  EXPECT_FALSE(haptics.made[0]->alive);
  EXPECT_FALSE(haptics.made[1]->alive);
  EXPECT_EQ(play(1, 0), "ok");
  EXPECT_EQ(other.made.size(), 1u);
}

TEST_F(RumbleTest, LosingTheTargetTakesTheFirstOtherControllerWithTheProfile) {
  fake::Haptics plainHaptics, nextHaptics, lastHaptics;
  auto plain = controller(&plainHaptics, false);
  auto next = controller(&nextHaptics);
  auto last = controller(&lastHaptics);
  controllers.list = {pad, plain, next, last};
  use(pad);
  play(1, 0);

  rumble->lost(last);
  serial.drain();
  EXPECT_EQ(play(1, 0), "ok");
  EXPECT_EQ(haptics.made.size(), 1u) << "losing another controller changes nothing";

  controllers.list = {plain, pad, next, last};  // the platform may still list the lost one
  rumble->lost(pad);
  serial.drain();
  EXPECT_FALSE(haptics.made[0]->alive);
  EXPECT_EQ(play(1, 0), "ok");
  EXPECT_TRUE(plainHaptics.made.empty());
  EXPECT_EQ(nextHaptics.made.size(), 1u);

  controllers.list = {};
  rumble->lost(next);
  serial.drain();
  EXPECT_EQ(play(1, 0), "none");
}

TEST_F(RumbleTest, RequestsAreServedInTheOrderMade) {
  std::vector<std::string> said;
  rumble->play(1, 0, 50, [&](std::string s) { said.push_back("1:" + s); });
  rumble->use(pad);
  rumble->play(1, 0, 50, [&](std::string s) { said.push_back("2:" + s); });
  serial.drain();
  EXPECT_EQ(said, (std::vector<std::string>{"1:none", "2:ok"}));
}

}  // namespace
}  // namespace tw
