/*
 * Sends the playing, full, quit and key messages from a page or a self-test script and checks
 * their effect on the running program. Where a message should end the program, the evidence is
 * exit status 0 and no result.txt; elsewhere it is the text the script returns. Scripts that wait
 * for a new window size begin listening before they send the message that changes it.
 */
#include <gtest/gtest.h>

#include "e2e/run.h"

namespace tw::e2e {
namespace {

// Script helpers put in front of a test's own script. The 3000 ms timer in resized lets a resize
// that never comes end in a wrong size in the result, not in a script that hangs.
const char* kPoster = R"(
  const resized = () => new Promise(r => {
    window.addEventListener('resize', r, {once: true});
    setTimeout(r, 3000);
  });
  const size = () => innerWidth + 'x' + innerHeight;
  const screenSize = () => screen.width + 'x' + screen.height;
)";

TEST(Play, PlayingRepliesTrueWithoutASessionBus) {
  Sandbox s;
  s.page("index.html", readyPage());
  auto o = s.selftest(std::string(kPoster) + R"(
    return [await post({op: 'playing', on: true}), await post({op: 'playing', on: true}),
            await post({op: 'playing', on: 'yes'}), await post({op: 'playing'})].join();
  )");
  // A value of on that is not a boolean, or none at all, is still answered with true.
  EXPECT_EQ(o.result, "true,true,true,true\n");
  EXPECT_TRUE(o.lines.empty()) << o.log;
  EXPECT_EQ(o.log.find("CRITICAL"), std::string::npos) << o.log;
}

TEST(Play, FullTogglesTheSelfTestWindowToTheScreenAndBack) {
  Sandbox s;
  s.page("index.html", readyPage());
  // resized() is called before each post and awaited after it; a listener added only after the
  // reply could miss the event.
  auto o = s.selftest(std::string(kPoster) + R"(
    const seen = [size()];
    let r = resized();
    seen.push(await post({op: 'full'}));
    await r;
    seen.push(size() === screenSize());
    r = resized();
    seen.push(await post({op: 'full'}));
    await r;
    seen.push(size());
    return seen.join();
  )");
  EXPECT_EQ(o.result, "1440x875,true,true,true,1440x875\n");
}

TEST(Play, QuitInSelfTestModeRepliesAndKeepsRunning) {
  Sandbox s;
  s.page("index.html", readyPage());
  auto o = s.selftest(std::string(kPoster) + R"(
    const reply = await post({op: 'quit'});
    // A program that had quit would answer no more.
    await post({op: 'playing', on: false});
    return 'still here ' + reply;
  )");
  EXPECT_EQ(o.status, 0);
  EXPECT_EQ(o.result, "still here true\n");
}

TEST(Play, QuitInNormalModeEndsTheProgramThroughTermination) {
  Sandbox s;
  // Without a self-test script the page itself has to send the messages. It asks to quit only
  // after playing has been answered, so the program ends while playing is on.
  s.page("index.html", readyPage(R"(<script>
    window.webkit.messageHandlers.kickrail.postMessage({op: 'playing', on: true})
      .then(() => window.webkit.messageHandlers.kickrail.postMessage({op: 'quit'}));
  </script>)"));
  auto o = s.run({}, 30);
  EXPECT_EQ(o.status, 0) << o.log;
  EXPECT_FALSE(o.wrote);
  EXPECT_TRUE(o.lines.empty()) << o.log;
}

// Key equivalents with the self-test's key events: command is 0x100000, control 0x40000.
TEST(KeyEquivalents, ControlSuperFAndF11SwitchFullScreen) {
  Sandbox s;
  s.page("index.html", readyPage());
  // 0x140000 is command 0x100000 plus control 0x40000. Key 103 comes with no flags and an empty
  // ch, so its code alone must identify it.
  auto o = s.selftest(std::string(kPoster) + R"(
    const key = (code, flags, ch) => post({op: 'key', code, down: true, flags, ch});
    const seen = [size()];
    let r = resized();
    await key(3, 0x140000, 'f');
    await r;
    seen.push(size() === screenSize());
    r = resized();
    await key(103, 0, '');
    await r;
    seen.push(size());
    await key(3, 0x100000, 'f');  // no equivalent without control
    // Had it toggled, the window would be full screen behind the size set next, and the toggle
    // after that would leave full screen instead of entering it.
    r = resized();
    await post({op: 'resize', w: 1000, h: 700});
    await r;
    r = resized();
    await key(3, 0x140000, 'f');
    await r;
    seen.push(size() === screenSize());
    return seen.join();
  )");
  EXPECT_EQ(o.result, "1440x875,true,1440x875,true\n");
}

TEST(KeyEquivalents, ControlQEndsTheProgramThroughTermination) {
  Sandbox s;
  s.page("index.html", readyPage());
  // The last promise never settles, so the script cannot finish by itself and a result.txt would
  // mean that something other than the key ended the run.
  auto o = s.selftest(std::string(kPoster) + R"(
    await post({op: 'playing', on: true});
    await post({op: 'key', code: 12, down: true, flags: 0x100000, ch: 'q'});
    await new Promise(() => {});
  )", 20);
  EXPECT_EQ(o.status, 0) << o.log;  // not killed at the limit
  EXPECT_FALSE(o.wrote) << o.result;
}

}  // namespace
}  // namespace tw::e2e
