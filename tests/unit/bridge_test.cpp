/*
 * Drives the app's message entry point with fake messages and checks the answer, then checks the
 * typed argument reader and the reply object on their own. A message passes through the app into a
 * reply made by a recorder, and the tests read what the recorder got. Malformed bodies, unknown
 * operations and arguments of the wrong kind are the cases covered.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "bridge/args.h"
#include "fakes/message.h"
#include "fakes/platform.h"
#include "fakes/reply.h"

namespace tw {
namespace {

// The answer has to arrive before message returns, and exactly once. With no answer the
// expectation fails and a failure value is returned, so the empty list is never indexed.
Result<Value> post(App& app, const Value& body) {
  fake::Replies replies;
  app.message(fake::Message(body), replies.make());
  EXPECT_EQ(replies.got.size(), 1u) << body.dump();
  return replies.got.empty() ? Failure("no reply") : replies.got[0];
}

TEST(Dispatch, RejectsBadShapes) {
  fake::Platform p;
  auto app = p.launched();
  const Value bodies[] = {
      "list", 3, Value::array({Value::object({{"op", "list"}})}), Value::object(), Value(),
      Value::object({{"ops", "list"}}), Value::object({{"op", 1}}), Value::object({{"op", nullptr}}),
      Value::object({{"op", Value::array({"list"})}}), Value::object({{"op", true}}),
  };
  for (const auto& body : bodies) EXPECT_EQ(post(*app, body), Failure("bad message")) << body.dump();
}

TEST(Dispatch, UnknownOpsAreNamedExactlyInNormalMode) {
  fake::Platform p;
  auto app = p.launched();
  for (std::string op : {"List", "quit ", "", "open", "key", "shot", "ünïcode 🎱"})
    EXPECT_EQ(post(*app, {{"op", op}, {"extra", 1}}), Failure("unknown: " + op)) << op;
}

TEST(Dispatch, UnknownOpsGoToTheTestOperationsInSelfTestMode) {
  fake::Platform p;
  auto app = p.launched({"--selftest", "s.js", "out"});
  EXPECT_EQ(post(*app, "list"), Failure("bad message"));
  EXPECT_EQ(post(*app, {{"op", 2}}), Failure("bad message"));
}

TEST(Args, TakeTheValueOnlyWhenItHasTheKind) {
  fake::Message msg({{"s", "text"}, {"b", true}, {"n", 2.5}, {"i", 3}, {"z", nullptr},
                     {"sb", "true"}, {"sn", "80"}, {"nb", 1}, {"bn", false}, {"nan", NAN}});
  EXPECT_EQ(arg<std::string>(msg, "s"), "text");
  EXPECT_EQ(arg<bool>(msg, "b"), true);
  EXPECT_EQ(arg<double>(msg, "n"), 2.5);
  EXPECT_EQ(arg<double>(msg, "i"), 3.0);
  // NaN equals nothing, itself included, so this needs isnan instead of EXPECT_EQ.
  EXPECT_TRUE(std::isnan(*arg<double>(msg, "nan")));
  EXPECT_FALSE(arg<bool>(msg, "sb"));
  EXPECT_FALSE(arg<double>(msg, "sn"));
  EXPECT_FALSE(arg<bool>(msg, "nb"));
  EXPECT_FALSE(arg<double>(msg, "bn"));
  EXPECT_FALSE(arg<std::string>(msg, "z"));
  EXPECT_FALSE(arg<std::string>(msg, "missing"));
  // A value of the wrong kind reads as absent, so the default applies: the text "80" gives 50.
  EXPECT_EQ(arg<double>(msg, "sn").value_or(50), 50);
}

TEST(Reply, OnlyTheFirstAnswerCounts) {
  fake::Replies replies;
  auto reply = replies.make();
  reply.value(true);
  reply.error("late");
  ASSERT_EQ(replies.got.size(), 1u);
  EXPECT_EQ(replies.got[0], Value(true));
}

}  // namespace
}  // namespace tw
