/*
 * Posts page messages to an app in self-test mode and checks both the reply and the effect on the
 * fake window, web view or output folder. Replies collect in replies.got, but not all at the same
 * moment. Opening a file and refusing bad input answer within the call, while key and size replies
 * wait in p.queue until a test drains it. A snapshot answers when the test runs the callback
 * stored by the fake web view.
 */
#include <gtest/gtest.h>

#include "fakes/message.h"
#include "fakes/disk.h"
#include "fakes/platform.h"
#include "fakes/reply.h"

namespace tw {
namespace {

namespace fs = std::filesystem;

// Member order matters: app and out are initialised from p, so p comes first, and reverse
// destruction removes the app before its platform.
struct Ops : ::testing::Test {
  fake::Platform p;
  std::unique_ptr<App> app = p.launched({"--selftest", "s.js", "out"});
  fake::Replies replies;
  fs::path out = p.temp.path / "out";

  void post(const Value& msg) { app->message(tw::fake::Message(msg), replies.make()); }
  fake::Window& window() { return *p.toolkit.last; }
};

TEST_F(Ops, OpenImportsAtOnceEvenBeforeReadiness) {
  fake::spit(p.temp.path / "Castle.pinball", "c");
  post({{"op", "open"}, {"path", "Castle.pinball"}});
  EXPECT_EQ(replies.got, std::vector<Result<Value>>{Value(true)});
  EXPECT_TRUE(fs::exists(out / "Tables" / "Castle.pinball"));
  // A wrong type is answered with an error that names the entry.
  post({{"op", "open"}, {"path", 3}});
  EXPECT_EQ(replies.got.back(), Failure("open: \"path\" must be a string"));
}

// A true "modifier" outranks "down", so code 56 with down false is still a modifier event.
// Optional entries of the wrong type are ignored: "ch" 5 gives empty characters and "modifier"
// "yes" leaves a plain key down. 65535 is the largest code that fits 16 bits.
TEST_F(Ops, KeyEventsAreBuiltFromTheMessage) {
  using Kind = KeyEvent::Kind;
  struct Case {
    Value msg;
    Kind kind;
    std::uint16_t code;
    std::string ch;
    std::uint64_t flags;
  } cases[] = {
      {{{"code", 0}, {"down", true}}, Kind::down, 0, "", 0},
      {{{"code", 0}, {"down", false}, {"ch", "a"}}, Kind::up, 0, "a", 0},
      {{{"code", 56}, {"down", false}, {"modifier", true}}, Kind::modifier, 56, "", 0},
      {{{"code", 65535}, {"down", true}, {"flags", 131072}, {"ch", 5}, {"modifier", "yes"}},
       Kind::down, 65535, "", 131072},
  };
  for (auto& c : cases) {
    c.msg["op"] = "key";
    post(c.msg);
    EXPECT_TRUE(replies.got.empty());  // the reply follows the event after a short delay
    ASSERT_EQ(p.queue.items.size(), 1u);
    EXPECT_DOUBLE_EQ(p.queue.items[0].delay, 0.03);
    p.queue.drain();
    EXPECT_EQ(replies.got, std::vector<Result<Value>>{Value(true)});
    // The fixture is shared by all rows, so old replies must go before the next row expects an
    // empty list.
    replies.got.clear();
    const auto& sent = window().sent.back();
    EXPECT_EQ(sent.kind, c.kind);
    EXPECT_EQ(sent.code, c.code);
    EXPECT_EQ(sent.characters, c.ch);
    EXPECT_EQ(sent.flags, c.flags);
  }
  EXPECT_TRUE(window().offered.empty());
}

TEST_F(Ops, CommandKeysGoToTheKeyEquivalentsFirst) {
  post({{"op", "key"}, {"code", 12}, {"down", true}, {"flags", 1048576}});
  EXPECT_EQ(window().offered.size(), 1u);
  EXPECT_EQ(window().sent.size(), 1u);  // not taken, so delivered
  // Once the window takes the equivalent, the press is offered but not delivered: offered rises to
  // 2 and sent stays at 1.
  window().takesEquivalents = true;
  post({{"op", "key"}, {"code", 12}, {"down", true}, {"flags", 1048576}});
  EXPECT_EQ(window().offered.size(), 2u);
  EXPECT_EQ(window().sent.size(), 1u);
  // A release or a modifier change never fires an accelerator a second time.
  post({{"op", "key"}, {"code", 12}, {"down", false}, {"flags", 1048576}});
  post({{"op", "key"}, {"code", 55}, {"down", true}, {"flags", 1048576}, {"modifier", true}});
  EXPECT_EQ(window().offered.size(), 2u);
  // Three deliveries: the first press that was not taken, the release and the modifier change.
  EXPECT_EQ(window().sent.size(), 3u);
}

// "code" must be a whole number from 0 to 65535, "down" a real boolean, so 1 is refused, and
// "flags" must not be negative.
TEST_F(Ops, BadKeyMessagesSayWhichEntryIsWrong) {
  struct Case {
    Value msg;
    std::string entry;
  } cases[] = {
      {{{"down", true}}, "\"code\""},
      {{{"code", "0"}, {"down", true}}, "\"code\""},
      {{{"code", 65536}, {"down", true}}, "\"code\""},
      {{{"code", -1}, {"down", true}}, "\"code\""},
      {{{"code", 1.5}, {"down", true}}, "\"code\""},
      {{{"code", 0}}, "\"down\""},
      {{{"code", 0}, {"down", 1}}, "\"down\""},
      {{{"code", 0}, {"down", true}, {"flags", -1}}, "\"flags\""},
  };
  for (auto& c : cases) {
    c.msg["op"] = "key";
    post(c.msg);
    // Stops the test on an unexpected success, since error() below needs a failed result.
    ASSERT_FALSE(replies.got.back()) << c.msg.dump();
    EXPECT_NE(replies.got.back().error().find(c.entry), std::string::npos) << replies.got.back().error();
  }
  EXPECT_TRUE(window().sent.empty());
}

TEST_F(Ops, ResizeWithoutNameRepliesLater) {
  post({{"op", "size"}, {"w", 800}, {"h", 600}});
  post({{"op", "size"}, {"w", 800}});
  post({{"op", "size"}, {"w", 800}, {"h", "600"}});
  // Only the first message has two numbers, so it alone resizes the window. The other two change
  // nothing and still get their delayed reply.
  EXPECT_EQ(window().sizes, std::vector<Size>{(Size{800, 600})});
  EXPECT_TRUE(replies.got.empty());
  for (const auto& item : p.queue.items) EXPECT_DOUBLE_EQ(item.delay, 0.2);
  p.queue.drain();
  EXPECT_EQ(replies.got.size(), 3u);
  // The queue is not drained here, so the refusal of a zero width has to come at once.
  post({{"op", "size"}, {"w", 0}, {"h", 600}});
  EXPECT_FALSE(replies.got.back());
}

TEST_F(Ops, SnapshotsAreWrittenIntoTheOutputFolder) {
  fs::create_directories(out);
  // An older file under the same name shows that a snapshot replaces it.
  fake::spit(out / "shot.png", "older");
  post({{"op", "shot"}, {"w", 800}, {"h", 600}, {"name", "shot.png"}});
  ASSERT_EQ(p.web().snapshots.size(), 1u);
  EXPECT_EQ(window().sizes.size(), 1u);  // resized before the picture is asked for
  p.web().snapshots.front()(std::string("\x89PNG data", 9));
  EXPECT_EQ(replies.got, std::vector<Result<Value>>{Value(true)});
  EXPECT_EQ(fake::slurp(out / "shot.png"), std::string("\x89PNG data", 9));
  post({{"op", "shot"}, {"name", "again.png"}});
  p.web().snapshots.back()(Failure("no image"));
  EXPECT_EQ(replies.got.back(), Failure("no image"));
}

TEST_F(Ops, SnapshotNamesThatLeaveTheOutputFolderAreRefused) {
  // The explicit length 3 keeps the NUL byte inside the name. Built from the bare literal, the
  // string would end after "a" and be an ordinary name.
  const std::vector<std::string> names = {"../x.png", "/tmp/x.png", ".", "..", "", "a/b.png",
                                           std::string("a\0b", 3)};
  for (const auto& name : names) {
    post({{"op", "shot"}, {"name", name}});
    ASSERT_FALSE(replies.got.back()) << name;
  }
  // Names are checked before a picture is requested.
  EXPECT_TRUE(p.web().snapshots.empty());
}

}  // namespace
}  // namespace tw
