/*
 * Runs the program in a sandbox and checks what a script can make it do: import files, deliver
 * keys, resize the window and take shots. In the tests with a script, it posts an op, awaits the
 * reply and returns one line, which is compared with the expected text. The desktop test instead
 * starts two copies in normal mode and judges by the shell's exit status and the imported file.
 */
#include <gtest/gtest.h>

#include "e2e/run.h"

namespace tw::e2e {
namespace {

// A page that records the files it is asked to open and the keys it sees.
std::string recordingPage() {
  // Both lists hang on window, so the test's own script can read them by bare name.
  return R"(<!doctype html><meta charset=utf-8><script>
    window.opened = []; window.keys = [];
    window.KR = {app: {ready: Promise.resolve()}, openFile(f) { opened.push(f); }};
    addEventListener('keydown', e => keys.push('down ' + e.code + ' ' + e.key));
    addEventListener('keyup', e => keys.push('up ' + e.code + ' ' + e.key));
  </script><body>)";
}

TEST(Ops, OpenImportsFilesFromTheScriptAndTheCommandLine) {
  Sandbox s;
  s.page("index.html", recordingPage());
  spit(s.root() / "Castle.pinball", "{\"castle\": true}");
  spit(s.root() / "Old.kickrail", "{}");
  s.script(R"(
    await until(() => opened.length === 1);  // the command line's file, before the script ran
    const replies = [await post({op: 'open', path: 'Castle.pinball'}),
                     await post({op: 'open', path: 'Castle.pinball'})];
    await until(() => opened.length === 3);
    return JSON.stringify([replies, opened]);
  )");
  auto o = s.run({"--selftest", "script.js", s.out().string(), "Old.kickrail"});
  // Old.kickrail comes in under the .pinball ending, and the second Castle gets a number instead
  // of replacing the first.
  EXPECT_EQ(o.result, R"([[true,true],["Old.pinball","Castle.pinball","Castle 2.pinball"]])" "\n");
  EXPECT_EQ(slurp(s.out() / "Tables" / "Castle 2.pinball"), "{\"castle\": true}");
}

TEST(Ops, KeysArriveWithTheirCodes) {
  Sandbox s;
  s.page("index.html", recordingPage());
  auto o = s.selftest(R"(
    const key = (code, down, more = {}) => post({op: 'key', code, down, ...more});
    await key(0, true); await key(0, false);
    await key(0, true, {ch: 'A', flags: 131072});
    await key(49, true, {ch: ' '}); await key(49, false, {ch: ' '});
    await key(36, true); await key(53, true);
    await key(56, true, {modifier: true, flags: 131072}); await key(56, false, {modifier: true});
    await key(60, true, {modifier: true, flags: 131072});
    await key(123, true); await key(126, true); await key(29, true, {ch: '0'});
    const bad = await key(70000, true).catch(e => e.message);
    return keys.join('|') + '#' + bad;
  )");
  // A down with no up after it is a press the script did not release, such as the shifted A.
  // Space's key is itself a blank, hence the two blanks before the bar.
  EXPECT_EQ(o.result,
            "down KeyA a|up KeyA a|down KeyA A|down Space  |up Space  |down Enter Enter|"
            "down Escape Escape|down ShiftLeft Shift|up ShiftLeft Shift|down ShiftRight Shift|"
            "down ArrowLeft ArrowLeft|down ArrowUp ArrowUp|down Digit0 0#"
            "key: \"code\" must be a whole number from 0 to 65535\n");
}

// The width and height in a PNG file's header.
std::pair<int, int> pngSize(const std::string& png) {
  // PNG puts the high byte first: 800 is stored as 0, 0, 3, 32, and 3 * 256 + 32 = 800. The casts
  // keep bytes above 127 from turning negative where char is signed.
  auto word = [&](size_t at) {
    return (uint8_t(png[at]) << 24) | (uint8_t(png[at + 1]) << 16) | (uint8_t(png[at + 2]) << 8) |
           uint8_t(png[at + 3]);
  };
  // The height ends at byte 24, so a shorter string, even an empty one, gives {0, 0} and is not
  // read past its end.
  if (png.size() < 24 || png.compare(1, 3, "PNG") != 0) return {0, 0};
  return {int(word(16)), int(word(20))};
}

TEST(Ops, ResizeAndSnapshot) {
  Sandbox s;
  s.page("index.html", readyPage("<body style='background:#f4c542'>"));
  // With an older file under this name, the size check below also shows that the shot replaced it.
  spit(s.out() / "shot.png", "older");
  auto o = s.selftest(R"(
    const first = await post({op: 'shot', w: 800, h: 600, name: 'shot.png'});
    const size = innerWidth + 'x' + innerHeight;
    const refused = await post({op: 'shot', name: '../escape.png'}).catch(e => 'refused');
    const later = await post({op: 'size', w: 1024, h: 700});
    return [first, size, refused, later, innerWidth + 'x' + innerHeight].join(' ');
  )");
  EXPECT_EQ(o.result, "true 800x600 refused true 1024x700\n");
  EXPECT_EQ(pngSize(slurp(s.out() / "shot.png")), std::make_pair(800, 600));
  EXPECT_FALSE(std::filesystem::exists(s.root() / "escape.png"));
}

}  // namespace
}  // namespace tw::e2e

namespace tw::e2e {
namespace {

// A second launch hands its files to the running game over the session bus, and ends.
TEST(Desktop, ASecondLaunchForwardsItsFilesToTheFirst) {
  Sandbox s;
  s.page("index.html", readyPage());
  spit(s.root() / "Castle.pinball", "{\"castle\": 1}");
  s.env["APP_ID"] = TILTWICK_APP_ID;
  // The second copy starts only once the bus name is owned, or it would have no running game to
  // hand its file to. Each wait gives up after 400 sleeps of 0.05 s, some 20 seconds, and the
  // status tells the stage that failed: 3 the name, 4 the second launch, 5 the import.
  auto o = s.command({"dbus-run-session", "--", "sh", "-c", R"(
    "$TILTWICK" & first=$!
    owned() { dbus-send --session --print-reply --dest=org.freedesktop.DBus / \
      org.freedesktop.DBus.NameHasOwner "string:$APP_ID" | grep -q true; }
    i=0; until owned; do i=$((i+1)); [ $i -gt 400 ] && exit 3; sleep 0.05; done
    "$TILTWICK" Castle.pinball || exit 4
    i=0; until [ -f "$XDG_DATA_HOME/Tiltwick/Tables/Castle.pinball" ]; do
      i=$((i+1)); [ $i -gt 400 ] && exit 5; sleep 0.05; done
    kill $first; wait $first; exit 0
  )"});
  EXPECT_EQ(o.status, 0) << o.log;
  EXPECT_EQ(slurp(s.root() / "data" / "Tiltwick" / "Tables" / "Castle.pinball"), "{\"castle\": 1}");
}

}  // namespace
}  // namespace tw::e2e
