// The default page played from SDL virtual pads alone, in normal mode: the page's script works
// the pads through the preloaded tests/e2e/padpage.cpp and writes down what it saw.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "e2e/run.h"

namespace tw::e2e {
namespace {

// The program answers the pad op as unknown, so pad() swallows the rejection; the preloaded module
// has acted on the post by then or ignored it. press() holds a button for 80 ms and rests as long
// after it, so that down and up are seen apart. What a test finds out is gathered in r.
const char* kHelpers = R"(
  const pad = (name, value, at = 0) => post({op: 'pad', pad: at, name, value}).catch(() => {});
  const press = async (name, at = 0) => { await pad(name, 1, at); await sleep(80); await pad(name, 0, at); await sleep(80); };
  const key = code => ['keydown', 'keyup'].forEach(type => dispatchEvent(new KeyboardEvent(type, {code})));
  const visible = id => !document.getElementById(id).hidden;
  const r = {};
  let app;  // the page's test view, there once its modules have run
)";

// Each test supplies only the middle of a script; play() wraps it, runs the program and hands back
// r as JSON. Every test gets a fresh fixture, and with it a sandbox of its own.
class PadPage : public ::testing::Test {
 protected:
  // The shipped page with the script added; runs it with this many pads and gives what it wrote.
  nlohmann::json play(const std::string& script, const char* pads) {
    std::filesystem::path web(TILTWICK_WEB_DIR);
    // The page's other files are only linked, while index.html is written anew with the script in
    // it, so the shipped one stays as it is.
    for (const auto& entry : std::filesystem::directory_iterator(web))
      if (entry.path().filename() != "index.html")
        std::filesystem::create_directory_symlink(entry.path(), s.web() / entry.path().filename());
    auto html = slurp(web / "index.html");
    // Normal mode hands back no script result, so r travels through the settings file, written
    // last over whatever the page saved there during the test. An exception ends up in r.error,
    // and the save and the quit still follow; without the quit the program would run on until its
    // limit.
    html.insert(html.rfind("</body>"), "<script>(async () => {" + std::string(kPrelude) + kHelpers +
                                           "try { await KR.app.ready; app = TW.app.view;" + script +
                                           "} catch (e) { r.error = String(e); }"
                                           "await post({op: 'setSettings', json: JSON.stringify(r)});"
                                           "await post({op: 'quit'}); })();</script>\n");
    s.page("index.html", html);
    s.env["LD_PRELOAD"] = TILTWICK_PADPAGE_PRELOAD;
    s.env["TEST_PADS"] = pads;
    auto o = s.run({}, 90);
    EXPECT_EQ(o.status, 0) << o.log;
    // With exceptions off, a missing or broken file gives a discarded value, which fails here with
    // the program's log beside it.
    auto r = nlohmann::json::parse(slurp(s.root() / "data" / "Tiltwick" / "settings.json"), nullptr, false);
    EXPECT_FALSE(r.is_discarded()) << o.log;
    return r;
  }

  Sandbox s;
};

// The pad goes through options, menu and game in one run. B leaves the capture with the bindings
// as they were; X then takes a place, turning ["lb","lt"] into ["lt","x"]. In the game X holds the
// flipper up across a pause and is let go before the stick pulls the plunger, so the plunger alone
// is held when the pad goes. The game may be paused by that loss, so KeyP sets it going again, and
// 120 ticks of play show whether a launch followed.
TEST_F(PadPage, OnePadReachesEveryScreenAndLosingItLaunchesNothing) {
  auto r = play(R"(
    r.shown = await until(() => visible('padmark'));
    document.getElementById('options-open').click();
    const add = () => [...document.querySelectorAll('#bindings button')].find(b => b.textContent.startsWith('Add'));
    add().focus();
    await press('a');
    r.capturing = await until(() => app.capture === 'left');
    await press('b');
    r.cancelled = await until(() => app.capture === null) && app.settings.pads.left;
    add().focus();
    await press('a');
    await until(() => app.capture === 'left');
    await press('x');
    r.bound = await until(() => app.capture === null) && app.settings.pads.left;
    const volume = document.getElementById('volume'), before = Number(volume.value);
    volume.focus();
    await press('dright');
    await until(() => Number(volume.value) !== before);
    r.louder = Math.round((Number(volume.value) - before) * 100);
    r.kept = app.settings.volume === Number(volume.value);
    await press('b');
    await until(() => app.screen === 'menu');
    const hint = () => document.querySelector('#menu .hint').textContent;
    r.padHint = hint().includes('LT or X');
    key('ShiftRight');
    r.keyHint = hint().includes('Left Shift');
    await press('down');
    document.querySelector('#tables .card button.primary').focus();
    await press('a');
    await until(() => app.game?.ticks > 20, 20000);
    const w = app.game.world, left = w.flippers.find(f => f.side === 'left');
    await pad('x', 1);
    r.up = await until(() => left.angle === left.up, 3000);
    await press('back');
    r.paused = await until(() => app.paused);
    await press('start');
    await until(() => !app.paused);
    const resumedAt = app.game.ticks;
    await until(() => app.game.ticks > resumedAt + 30);  // a quarter of a second of play
    r.heldThrough = left.angle === left.up;
    await pad('x', 0);
    await pad('ly', -1);
    r.pulled = await until(() => w.plunger.pull > 0.9);
    let launches = 0;
    TW.app.listen(e => { if (e.type === 'launch') launches++; });
    await pad('unplug', 0);
    r.gone = await until(() => !visible('padmark'), 3000);
    if (app.paused) key('KeyP');
    // The plunger, let go of, has come back, and the game has played on for a second.
    const unpausedAt = app.game.ticks;
    await until(() => !app.paused && app.game.ticks > unpausedAt + 120 && w.plunger.pull === 0);
    r.launched = launches > 0;
    r.inLane = w.ball.y > w.plunger.top - 3 * w.r;
    r.back = w.plunger.pull;
  )", "1");
  // The whole object is compared, so an added "error" or an absent key fails too. The volume step
  // is rounded to hundredths: 0.05 reads as 5.
  EXPECT_EQ(r, nlohmann::json::parse(R"({"shown": true, "capturing": true, "cancelled": ["lb", "lt"],
      "bound": ["lt", "x"], "louder": 5, "kept": true, "padHint": true, "keyHint": true, "up": true,
      "paused": true, "heldThrough": true, "pulled": true, "gone": true, "launched": false, "inLane": true, "back": 0})"));
}

// Pad 1 starts the game, and pad 0 holds the left flipper and the plunger when it is pulled out.
// Both must come back without a launch while the game plays on unpaused. The module empties the
// lost pad's slot but keeps it, so the remaining pad is still number 1 for the last flip.
TEST_F(PadPage, WithTwoPadsTheOneLeftStillPlaysAndWhatTheLostOneHeldLetsGo) {
  auto r = play(R"(
    r.shown = await until(() => visible('padmark'));
    document.querySelector('#tables .card button.primary').focus();
    await press('a', 1);
    await until(() => app.game?.ticks > 20, 20000);
    const w = app.game.world, left = w.flippers.find(f => f.side === 'left');
    await pad('lb', 1, 0);
    r.up = await until(() => left.angle === left.up, 3000);
    await pad('ly', -1, 0);
    r.pulled = await until(() => w.plunger.pull > 0.9);
    let launches = 0;
    TW.app.listen(e => { if (e.type === 'launch') launches++; });
    await pad('unplug', 0, 0);
    r.dropped = await until(() => left.angle !== left.up, 3000);
    const droppedAt = app.game.ticks;
    await until(() => app.game.ticks > droppedAt + 120 && w.plunger.pull === 0);
    r.stillShown = visible('padmark');
    r.playing = !app.paused && app.screen === 'game';
    r.launched = launches > 0;
    r.back = w.plunger.pull;
    await pad('lb', 1, 1);
    r.flipped = await until(() => left.angle === left.up, 3000);
    await pad('lb', 0, 1);
  )", "2");
  EXPECT_EQ(r, nlohmann::json::parse(R"({"shown": true, "up": true, "pulled": true, "dropped": true,
      "stillShown": true, "playing": true, "launched": false, "back": 0, "flipped": true})"));
}

}  // namespace
}  // namespace tw::e2e
