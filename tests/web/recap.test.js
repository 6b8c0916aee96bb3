import test from "node:test";
import assert from "node:assert/strict";
import * as audits from "../../web/js/audits.js";
import * as schema from "../../web/js/schema.js";
import { recap } from "../../web/js/recap.js";
import { shipped } from "../../web/tables/shipped.js";

const table = schema.load(JSON.stringify(shipped[2])).table;

test("a game's recap: its bonus, its best ball, the longest combo and the shots its table has", () => {
  const t = audits.tally(), game = { table, score: 0, ticks: 0 };
  const tick = (score, ...events) => { game.score = score; audits.count(t, game, events); };
  tick(4000, { type: "combo", count: 3 }, { type: "combo", count: 2 });
  tick(5000, { type: "bonusDone", points: 1000 });           // ball 1: 5,000
  tick(6500, { type: "bonusDone", points: 500 });            // ball 2: 1,500
  tick(16500, { type: "jackpot" }, { type: "bonusDone", points: 0 });  // ball 3: 10,000
  const rows = Object.fromEntries(recap(t, table));
  assert.deepEqual([rows.Score, rows.Bonus, rows["Best ball"], rows["Longest combo"], rows.Jackpots], ["16,500", "1,500", "10,000", "×3", "1"]);
  assert.match(rows.Shots, /^0 ramps, 0 orbits/);
});
