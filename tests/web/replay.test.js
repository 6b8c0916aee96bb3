import test from "node:test";
import assert from "node:assert/strict";
import * as physics from "../../web/js/physics.js";
import * as schema from "../../web/js/schema.js";
import { Machine } from "../../web/js/machine.js";
import { Recorder, Playback, parse } from "../../web/js/replay.js";
import { shipped } from "../../web/tables/shipped.js";

const TICK = physics.TICK;
const table = schema.load(JSON.stringify(shipped[0])).table;

// Two players on a shipped table, by a player who flips now and then, plunges and nudges.
function played() {
  const start = { key: schema.key(table), name: table.name, seed: 99, machine: {}, replay: 20000, practice: null };
  const m = new Machine(table, start), rec = new Recorder(start), seen = [];
  for (let t = 0; t < 240 / TICK && !m.over; t++) {
    if (t === 30) { m.join(); rec.join(); }
    if (t % 500 === 250) { m.game.nudge("left"); rec.nudge("left"); }
    const input = { left: t % 97 < 9, right: t % 83 < 7, pull: t % 900 < 150 ? Math.min(1, (t % 900) / 100) : 0 };
    rec.input(input);
    seen.push(m.tick(input).map(e => e.type).join());
  }
  return { replay: rec.replay(m.players[0].score), seen, scores: m.players.map(g => g.score) };
}

test("a recorded game played back is the same game, tick by tick", () => {
  const { replay, seen, scores } = played();
  const back = new Playback(parse(JSON.parse(JSON.stringify(replay))), table), again = [];
  while (!back.done) again.push(back.machine.tick(back.input()).map(e => e.type).join());
  assert.equal(again.length, seen.length);
  assert.deepEqual(again, seen);
  assert.deepEqual(back.machine.players.map(g => g.score), scores);
  assert.ok(scores[1] > 0, "the second player played too");
});

test("a stored replay that is odd in any way is not read", () => {
  const { replay } = played();
  const cases = [
    null, "replay", { ...replay, inputs: "x" }, { ...replay, seed: -1 }, { ...replay, inputs: [[5, 0, 0, 0], [4, 1, 0, 0]] },
    { ...replay, inputs: [[0, 2, 0, 0]] }, { ...replay, inputs: [[0, "nudge", "down"]] }, { ...replay, practice: "always" },
    { ...replay, key: 7 }, { ...replay, inputs: [[0, 0, 0, 1.5]] },
  ];
  for (const raw of cases) assert.equal(parse(raw), null, JSON.stringify(raw)?.slice(0, 80));
  assert.deepEqual(parse(replay), replay);
});

test("the game just played can be watched again, held and left; the card watches the table's best", async () => {
  const { TW, KR, $, run } = await import("./page.js");
  const app = TW.app.view, key = code => globalThis.dispatch("keydown", { code, key: "", repeat: false });
  await KR.app.ready;
  $("problem").hidden = true;
  $("tables").querySelector("button.primary").click();
  run(60);
  key("KeyX");  // a nudge, kept with the game
  run(60);
  TW.app.set({ score: 4000 });
  TW.app.finish();
  run(30);
  for (const c of "ABC") globalThis.dispatch("keydown", { code: `Key${c}`, key: c, repeat: false });
  key("Enter");
  await new Promise(r => setTimeout(r, 0));
  assert.ok(!$("watch").hidden);
  const kept = app.settings.replays;
  assert.equal(kept.length, 1);
  assert.ok(kept[0].best && kept[0].inputs.some(x => x[1] === "nudge"));
  $("watch").click();
  run(30);
  assert.equal(app.screen, "game");
  assert.match($("hud-table").textContent, /: replay$/);
  key("KeyP");
  run(1);
  const held = app.game.ticks;
  run(30);
  assert.equal(app.game.ticks, held, "a held replay stands still");
  key("KeyP");
  run(30);
  assert.ok(app.game.ticks > held);
  key("Escape");
  assert.equal(app.screen, "menu");
  const watchButton = $("tables").children[0].querySelectorAll("button").find(b => b.textContent === "Watch");
  assert.ok(watchButton, "the card offers the table's kept game");
});
