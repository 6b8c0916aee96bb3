#include <gtest/gtest.h>

#include <cfloat>

#include "fakes/message.h"
#include "fakes/platform.h"
#include "fakes/reply.h"

namespace tw {
namespace {

struct RumbleOp : ::testing::Test {
  fake::Platform p;
  std::unique_ptr<App> app = p.launched();
  fake::Haptics haptics;

  void plug() {
    auto c = fake::controller();
    c->rumble = &haptics;
    p.controllers.plug(c);
  }
  Result<Value> post(const Value& body) {
    fake::Replies replies;
    app->message(tw::fake::Message(body), replies.make());
    EXPECT_TRUE(replies.got.empty()) << "the reply comes later";
    p.settle();
    EXPECT_EQ(replies.got.size(), 1u);
    return replies.got.empty() ? Failure("no reply") : replies.got[0];
  }
  Event last(Locality l) { return haptics.at(l).at(0)->played.back(); }
};

TEST_F(RumbleOp, RepliesNoneWithoutAController) {
  EXPECT_EQ(post({{"op", "rumble"}, {"left", 1}}), Value("none"));
}

TEST_F(RumbleOp, HandsTheThreeNumbersToTheRumbleService) {
  plug();
  EXPECT_EQ(post({{"op", "rumble"}, {"left", 1}, {"right", 0.5}, {"ms", 120}}), Value("ok"));
  EXPECT_FLOAT_EQ(last(Locality::leftHandle).intensity, 1.0f);
  EXPECT_FLOAT_EQ(last(Locality::rightHandle).intensity, 0.5f);
  EXPECT_DOUBLE_EQ(last(Locality::rightHandle).seconds, 0.12);

  EXPECT_EQ(post({{"op", "rumble"}}), Value("ok"));
  EXPECT_EQ(haptics.at(Locality::leftHandle)[0]->played.size(), 1u) << "0 and 0 play nothing";

  EXPECT_EQ(post({{"op", "rumble"}, {"left", "1"}, {"right", 0.25}, {"ms", "900"}}), Value("ok"));
  EXPECT_EQ(haptics.at(Locality::leftHandle)[0]->played.size(), 1u) << "a text is no number";
  EXPECT_DOUBLE_EQ(last(Locality::rightHandle).seconds, 0.05);

  EXPECT_EQ(post({{"op", "rumble"}, {"left", 1e300}, {"right", -DBL_MAX}, {"ms", 1e300}}),
            Value("ok"));
  EXPECT_FLOAT_EQ(last(Locality::leftHandle).intensity, 1.0f);
  EXPECT_DOUBLE_EQ(last(Locality::leftHandle).seconds, 1.0);
}

TEST_F(RumbleOp, RequestsAreAnsweredInOrder) {
  plug();
  haptics.unmakeable = {Locality::rightHandle};
  std::vector<Value> said;
  for (const char* side : {"left", "right", "left"})
    app->message(tw::fake::Message({{"op", "rumble"}, {side, 1}}),
                 Reply([&](Result<Value> r) { said.push_back(r.value_or("error")); }));
  p.settle();
  EXPECT_EQ(said, (std::vector<Value>{"ok", "no", "ok"}));
}

}  // namespace
}  // namespace tw
