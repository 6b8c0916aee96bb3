import test from "node:test";
import assert from "node:assert/strict";
import { TW, KR, $, run, document } from "./page.js";
import * as schema from "../../web/js/schema.js";
import { card } from "../../web/js/card.js";
import { Game } from "../../web/js/game.js";
import { shipped } from "../../web/tables/shipped.js";

const tables = shipped.map(raw => ({ table: schema.load(JSON.stringify(raw)).table }));

const app = TW.app.view;
const key = code => globalThis.dispatch("keydown", { code, key: "", repeat: false });
const text = c => c.sections.map(s => `${s.heading}\n${s.lines.join("\n")}`).join("\n");

test("each shipped table's instruction card tells every shot, the multiball, the modes and the wizard mode", () => {
  for (const e of tables) {
    const t = e.table, all = text(card(t));
    assert.equal(t.paths.length + t.saucers.length, card(t).sections[0].lines.filter(l => /^(Left|Centre|Right) (ramp|orbit|saucer|scoop)/.test(l)).length, t.name);
    assert.equal(/^Multiball$/m.test(all), t.saucers.some(s => s.role === "lock"), `${t.name}: multiball told where there is a lock`);
    for (const m of t.rules.modes) assert.ok(all.includes(`${m.name}: ${m.count} `), `${t.name}: ${m.name}`);
    assert.match(all, new RegExp(`Wizard mode\\nComplete every mode, then start ${t.rules.wizard.name} `));
  }
  const t = tables[2].table;
  assert.match(text(card(t)), /^3 balls a game, a ball save for the first 22 s of each ball/m);
  const { rules, balls } = Game.played(t, { balls: 5, ballSave: "off" });
  assert.match(text(card(t, rules, balls)), /^5 balls a game, 2 tilt warnings$/m, "the operator's settings are told");
});

test("the instruction card opens from the table's card and from the pause panel, and closes back to it", async () => {
  await KR.app.ready;
  $("problem").hidden = true;  // as the page's own markup has it
  const card = $("tables").children[1];
  card.querySelectorAll("button").find(b => b.textContent === "Instructions").click();
  assert.ok(!$("instructions").hidden);
  assert.equal($("instructions-title").textContent, "Night Owl");
  assert.ok($("instructions-body").children.some(h => h.textContent === "Wizard mode"));
  key("Escape");
  assert.ok($("instructions").hidden && app.screen === "menu");
  $("tables").querySelector("button.primary").click();
  run(10);
  key("Escape");
  assert.ok(app.paused);
  $("pause-instructions").click();
  assert.equal($("instructions-title").textContent, "Meadow");
  key("Escape");
  assert.ok($("instructions").hidden && app.paused && !$("paused").hidden, "one step back: the pause panel");
  $("pause-instructions").click();
  $("resume").click();
  assert.ok($("instructions").hidden && !app.paused);
});

test("the card is read by arrows, Page keys and the pad, and closing it gives the focus back to its button", async () => {
  await KR.app.ready;
  if (app.screen === "game") { key("Escape"); $("to-menu").click(); $("dialog-yes").click(); await new Promise(r => setTimeout(r, 0)); }
  const scrolled = [];
  $("instructions").scrollBy = o => scrolled.push(Math.sign(o.top) * (Math.abs(o.top) > 100 ? 2 : 1));
  const opener = $("tables").children[2].querySelectorAll("button").find(b => b.textContent === "Instructions");
  opener.focus();
  opener.click();
  for (const code of ["ArrowDown", "ArrowDown", "PageDown", "ArrowUp", "PageUp"]) key(code);
  KR.pad("down", 1); KR.pad("down", 0);
  assert.deepEqual(scrolled, [1, 1, 2, -1, -2, 1]);
  key("Escape");
  assert.equal(document.activeElement, opener);
});
