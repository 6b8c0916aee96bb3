/*
 * Follows the "playing", "full" and "quit" messages into the fake hot keys, activities, cursor,
 * window and shell. Hot keys are held off while play is on and the window is active. Starting,
 * stopping, a change of activation and termination send the mode again, and p.hotKeys.modes logs
 * these calls in order. Play also holds an activity, whose token the app keeps in awake until play
 * stops.
 */
#include <gtest/gtest.h>

#include "fakes/message.h"
#include "fakes/platform.h"
#include "fakes/reply.h"

namespace tw {
namespace {

using Modes = std::vector<HotKeyMode>;
constexpr auto held = HotKeyMode::heldOff;
constexpr auto normal = HotKeyMode::normal;

// Suits operations that answer within the call, since no queue is drained. With no reply it
// returns a failure rather than index an empty list.
Result<Value> post(App& app, const Value& body) {
  fake::Replies replies;
  app.message(tw::fake::Message(body), replies.make());
  EXPECT_EQ(replies.got.size(), 1u) << body.dump();
  return replies.got.empty() ? Failure("no reply") : replies.got[0];
}

const Value kPlay = {{"op", "playing"}, {"on", true}};
const Value kStop = {{"op", "playing"}, {"on", false}};

TEST(HotKeys, FollowPlayAndActivation) {
  fake::Platform p;
  auto app = p.launched();
  auto& window = *p.toolkit.last;
  auto& modes = p.hotKeys.modes;

  post(*app, kPlay);
  EXPECT_EQ(modes, Modes{held});
  // The flag changes before the callback, so the window and the notification agree when the app
  // picks a mode.
  window.isActive = false;
  app->resignedActive();
  EXPECT_EQ(modes, (Modes{held, normal}));
  window.isActive = true;
  app->becameActive();
  EXPECT_EQ(modes, (Modes{held, normal, held}));
  EXPECT_EQ(window.focused, 1);
  post(*app, kStop);
  EXPECT_EQ(modes, (Modes{held, normal, held, normal}));
  app->becameActive();  // sent again although unchanged
  EXPECT_EQ(modes, (Modes{held, normal, held, normal, normal}));
}

TEST(HotKeys, PlayStartedInTheBackgroundKeepsThemOn) {
  fake::Platform p;
  auto app = p.launched();
  p.toolkit.last->isActive = false;
  post(*app, kPlay);
  // Play alone is not enough: with the window inactive the start logs normal.
  EXPECT_EQ(p.hotKeys.modes, Modes{normal});
}

TEST(HotKeys, TerminationClearsPlayAndGivesThemBack) {
  fake::Platform p;
  auto app = p.launched();
  post(*app, kPlay);
  // No stop message comes first, so termination itself has to end play and restore the normal
  // mode.
  app->willTerminate();
  EXPECT_FALSE(app->playing);
  EXPECT_EQ(p.hotKeys.modes, (Modes{held, normal}));
}

TEST(HotKeys, SelfTestModeNeverTouchesThem) {
  fake::Platform p;
  auto app = p.launched({"--selftest", "s.js", "out"});
  post(*app, kPlay);
  app->resignedActive();
  app->becameActive();
  post(*app, kStop);
  app->willTerminate();
  // Empty means that not even a normal mode was sent.
  EXPECT_TRUE(p.hotKeys.modes.empty());
  EXPECT_EQ(p.activities.begun.size(), 1u);  // keeping awake is not a hot-key matter
}

TEST(Playing, OneActivityWhateverHowOftenPlayStarts) {
  fake::Platform p;
  auto app = p.launched();
  EXPECT_EQ(post(*app, kPlay), Value(true));
  EXPECT_EQ(post(*app, kPlay), Value(true));
  EXPECT_EQ(p.activities.begun, std::vector<std::string>{"Playing pinball"});
  // The second start kept token 1 instead of beginning another activity. Stopping ends that token,
  // and the next game gets 2.
  EXPECT_EQ(app->awake, 1u);
  EXPECT_EQ(p.cursor.hidden, 2);  // hidden again on every start
  EXPECT_EQ(post(*app, kStop), Value(true));
  EXPECT_EQ(p.activities.ended, std::vector<Activities::Token>{1});
  EXPECT_FALSE(app->awake);
  EXPECT_FALSE(app->playing);
  EXPECT_EQ(p.cursor.hidden, 2);

  post(*app, kPlay);  // a new game, a new activity
  EXPECT_EQ(app->awake, 2u);
}

// Only a boolean true starts play. Each value here, even 1 or "true", ends a running game and is
// still answered with true.
TEST(Playing, OnThatIsNoBooleanStopsPlay) {
  const Value ons[] = {"true", "yes", 1, nullptr, Value::object()};
  for (const auto& on : ons) {
    fake::Platform p;
    auto app = p.launched();
    post(*app, kPlay);
    EXPECT_EQ(post(*app, {{"op", "playing"}, {"on", on}}), Value(true)) << on.dump();
    EXPECT_FALSE(app->playing) << on.dump();
    EXPECT_FALSE(app->awake) << on.dump();
  }
  // With no game running, a missing "on" or a stop leaves activities and cursor untouched.
  fake::Platform p;
  auto app = p.launched();
  EXPECT_EQ(post(*app, {{"op", "playing"}}), Value(true));
  EXPECT_EQ(post(*app, kStop), Value(true));
  EXPECT_TRUE(p.activities.begun.empty());
  EXPECT_TRUE(p.activities.ended.empty());
  EXPECT_EQ(p.cursor.hidden, 0);
}

TEST(Full, TogglesTheWindowEachTime) {
  fake::Platform p;
  auto app = p.launched();
  EXPECT_EQ(post(*app, {{"op", "full"}}), Value(true));
  EXPECT_TRUE(p.toolkit.last->fullScreen);
  // Extra entries are ignored, and the second message leaves full screen again.
  EXPECT_EQ(post(*app, {{"op", "full"}, {"extra", 1}}), Value(true));
  EXPECT_FALSE(p.toolkit.last->fullScreen);
}

TEST(Quit, RepliesFirstThenTerminatesInNormalModeOnly) {
  for (bool selftest : {false, true}) {
    fake::Platform p;
    auto app = selftest ? p.launched({"--selftest", "s.js", "out"}) : p.launched();
    // The count is read inside the reply, which fixes the order: 0 means the reply came before
    // termination, 1 would mean after, and -1 that it never came.
    int terminationsAtReply = -1;
    app->message(tw::fake::Message(Value{{"op", "quit"}}), Reply([&](Result<Value> r) {
                   EXPECT_EQ(r, Value(true));
                   terminationsAtReply = p.shell.terminations;
                 }));
    EXPECT_EQ(terminationsAtReply, 0);
    EXPECT_EQ(p.shell.terminations, selftest ? 0 : 1);
  }
}

}  // namespace
}  // namespace tw
