/*
 * Drives the table editor from two sides at once: a script in the page works the mouse, keys and
 * buttons, while the C++ side changes the saved file under the running program. The two meet
 * through files. The picture saved.png, taken after the save, tells the C++ side to go on, and the
 * replaced table file makes the page offer the reload its script is waiting for.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "e2e/run.h"

namespace tw::e2e {
namespace {

namespace fs = std::filesystem;

// A table made from "New table" with the mouse and keys alone: a bumper added and dragged into
// place, a ramp added, the name typed in, test-played and back, saved; the file edited by hand is
// offered again; the table is on the menu and plays from there.
TEST(Editor, ATableMadeFromBlankIsSavedPlayedAndFollowsAHandEdit) {
  Sandbox s;
  s.shippedPage();
  // The 400 ms pause after the name change matters: the wait that follows passes as soon as the
  // line does not say "Still checking", so without the pause an earlier verdict could be taken for
  // the new one.
  auto script = s.script(R"(
    const app = TW.app.view, $ = id => document.getElementById(id), seen = [];
    const key = (code, more = {}) => dispatchEvent(new KeyboardEvent('keydown', {code, key: '', bubbles: true, ...more}));
    const marks = () => $('editor-marks');
    const pointer = (type, [x, y]) => marks().dispatchEvent(new PointerEvent(type, {clientX: x, clientY: y, pointerId: 1, bubbles: true}));
    const at = p => TW.app.renderer.toScreen(...p);
    const press = text => [...document.querySelectorAll('#editor button')].find(b => b.textContent === text).click();

    await until(() => app.screen === 'menu');
    $('new-table').click();
    await until(() => app.screen === 'editor');
    // A new part lands in the middle of the table's room, beside the panel or under it.
    press('+ bumper');
    const place = TW.app.renderer.place, c = place.column, m = marks().getBoundingClientRect();
    const end = place.backglass?.x ?? m.width;
    const from = place.portrait ? [m.width / 2, (c.y + c.h + m.height) / 2] : [(c.x + c.w + end) / 2, m.height / 2];
    const to = at([200, 400]);
    pointer('pointerdown', from);
    pointer('pointermove', to);
    pointer('pointerup', to);
    press('+ path');
    press('Table and rules');
    const name = [...$('editor-table').querySelectorAll('input')][0];
    name.value = 'Tiny Test';
    name.dispatchEvent(new Event('change'));
    await sleep(400);
    await until(() => !$('editor-check').textContent.startsWith('Still checking'), 20000, 'the check');
    seen.push($('editor-check').textContent);
    await post({op: 'shot', name: 'editor.png'});

    key('KeyT');
    await until(() => app.screen === 'game' && app.game?.ticks > 20, 20000, 'the test play');
    key('Escape');
    await until(() => !$('to-menu').hidden);
    $('to-menu').click();
    $('dialog-yes').click();
    await until(() => app.screen === 'editor', 20000, 'the way back to the editor');

    $('editor-save').click();
    await until(() => !$('editor-show').hidden, 20000, 'the save');
    await post({op: 'shot', name: 'saved.png'});
    await until(() => !$('dialog').hidden, 30000, 'the reload offered');
    seen.push($('dialog-text').textContent);
    $('dialog-yes').click();
    await until(() => $('editor-title').textContent.includes('Tiny Edited'), 20000, 'the reload');

    $('editor-done').click();
    await until(() => app.screen === 'menu');
    const card = () => [...document.querySelectorAll('#tables .card')].find(c => c.querySelector('h3')?.textContent === 'Tiny Edited');
    await until(card, 20000, 'the card on the menu');
    card().querySelector('button.primary').click();
    await until(() => app.game?.ticks > 20 && app.game.table.name === 'Tiny Edited', 20000, 'the game from the menu');
    return JSON.stringify(seen);
  )");
  auto pid = s.start({"--selftest", script.string(), s.out().string()});
  auto file = s.out() / "Tables" / "Tiny Test.pinball";
  // Up to 3000 rounds of 10 ms, about 30 seconds. The loop ends quietly either way; the assertion
  // on the table file is what reports a save that never came.
  for (int i = 0; i < 3000 && !fs::exists(s.out() / "saved.png"); ++i) usleep(10000);
  ASSERT_TRUE(fs::exists(file));
  auto table = nlohmann::json::parse(slurp(file));
  // The drag ended at the screen point of table position 200, 400, so this checks the way to the
  // screen and back.
  EXPECT_EQ(table["bumpers"][0]["at"], nlohmann::json::parse("[200, 400]"));
  EXPECT_EQ(table["paths"].size(), 1u);
  table["name"] = "Tiny Edited";
  // Written outside the library and then renamed, so the program never meets a half-written table.
  // Only the name inside changes; the file stays "Tiny Test.pinball", which is why the dialog and
  // the menu card show different names.
  spit(s.root() / "hand.pinball", table.dump(2));
  fs::rename(s.root() / "hand.pinball", file);  // as a text editor's save lands
  auto o = s.wait(pid, 90);
  // The ramp was added but never placed, so the check warns about it, and the save goes through
  // all the same.
  EXPECT_EQ(o.result, R"(["⚠ paths[0] (the ramp): no flipper's shot makes it","Tiny Test.pinball was changed outside the editor. Load it?"])" "\n")
      << o.log;
}

}  // namespace
}  // namespace tw::e2e
