import test from "node:test";
import assert from "node:assert/strict";
import { TW, KR, $, run } from "./page.js";
import * as audits from "../../web/js/audits.js";
import * as schema from "../../web/js/schema.js";
import { shipped } from "../../web/tables/shipped.js";

const app = TW.app.view;
const key = code => globalThis.dispatch("keydown", { code, key: "", repeat: false });
const rows = () => { const c = $("stats-rows").children, r = {}; for (let i = 0; i < c.length; i += 2) r[c[i].textContent] = c[i + 1].textContent; return r; };

test("a table's card opens its statistics: the audits of the games played to their end, and back", async () => {
  await KR.app.ready;
  $("problem").hidden = true;  // as the page's own markup has it
  const e = { key: schema.key(schema.load(JSON.stringify(shipped[2])).table) }, sum = audits.totals();
  for (const [seconds, balls, score, ramps] of [[200, 3, 50000, 4], [319, 4, 120000, 9]]) {
    const t = audits.tally();
    Object.assign(t, { seconds, balls, score, jackpots: 1, modes: 2, modesDone: 1 });
    t.shots.ramp = ramps;
    audits.add(sum, t);
  }
  TW.app.change(s => { s.audits[e.key] = sum; });
  const open = card => card.querySelectorAll("button").find(b => b.textContent === "Statistics").click();
  open($("tables").children[2]);
  assert.equal(app.screen, "stats");
  assert.equal($("stats-title").textContent, "Lighthouse: statistics");
  assert.ok($("stats-none").hidden);
  const r = rows();
  assert.deepEqual([r["Games played"], r["Average game"], r["Average ball"], r["Best score"]], ["2", "4:20", "1:14", "120,000"]);
  assert.equal(r["Ramps made"], "13 (6.5 a game)");
  assert.equal(r["Modes"], "2 completed of 4 started");
  assert.ok("Orbits made" in r && "Locks made" in r && !("Scoops made" in r), "the shots this table has");
  key("Escape");
  assert.equal(app.screen, "menu");
  open($("tables").children[0]);
  assert.ok(!$("stats-none").hidden, "a table never played says so");
  assert.deepEqual([rows()["Games played"], rows()["Average game"]], ["0", "–"]);
  $("stats-close").click();
  run(1);
  assert.equal(app.screen, "menu");
});
