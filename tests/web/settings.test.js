import test from "node:test";
import assert from "node:assert/strict";
import * as audits from "../../web/js/audits.js";
import * as schema from "../../web/js/schema.js";
import * as settings from "../../web/js/settings.js";
import { Game } from "../../web/js/game.js";
import { Input, keys } from "../../web/js/input.js";
import { shipped } from "../../web/tables/shipped.js";

test("unreadable or odd settings fall back to defaults, entry by entry", () => {
  for (const text of ["", "not json", "[]", "null", "{}"]) assert.deepEqual(settings.parse(text), settings.defaults());
  const s = settings.parse(JSON.stringify({
    volume: 3, music: 0.25, rumble: false, keys: { left: ["KeyA"], right: "KeyL", pause: [] },
    scores: { Meadow: [{ score: 10, date: "2024-01-01" }, { score: -1, date: "x" }, { score: 30, date: "2024-01-02" }], Odd: 5 },
  }));
  assert.equal(s.volume, settings.defaults().volume);
  assert.equal(s.music, 0.25);
  assert.equal(settings.parse('{"music": "loud"}').music, settings.defaults().music);
  assert.equal(s.rumble, false);
  assert.deepEqual(s.keys.left, ["KeyA"]);
  assert.deepEqual(s.keys.right, settings.KEYS.right);
  assert.deepEqual(s.keys.pause, settings.KEYS.pause);
  assert.deepEqual(s.scores, { Meadow: [{ score: 30, date: "2024-01-02" }, { score: 10, date: "2024-01-01" }] });
  const machine = m => settings.parse(JSON.stringify({ machine: m })).machine;
  assert.deepEqual(machine({ balls: 5, ballSave: "long", tilt: "high", match: "off" }),
                   { balls: 5, ballSave: "long", tilt: "high", match: "off", replay: "auto" });
  assert.deepEqual(machine({ balls: 4, ballSave: "forever", tilt: null }), settings.defaults().machine);
  assert.deepEqual(machine("5 balls"), settings.defaults().machine);
});

test("high scores keep the best five per table, best first, with initials", () => {
  const s = settings.defaults();
  const places = [500, 100, 900, 300, 700, 200, 50, 1000].map(n => settings.record(s, "T #1", "T", n, "d", "ABC"));
  assert.deepEqual(places, [0, 1, 0, 2, 1, 4, -1, 0]);
  assert.deepEqual(s.scores["T #1"].map(e => e.score), [1000, 900, 700, 500, 300]);
  assert.equal(s.scores["T #1"][0].initials, "ABC");
  assert.equal(settings.record(s, "T #1", "T", 0, "d"), -1);
  assert.equal(settings.place(s, "T #1", "T", 301), 4);
  assert.equal(settings.best(s, "T #1", "T"), 1000);
  assert.equal(settings.best(s, "T #2", "T"), 0);
  // Initials that are not one to three letters or digits are not kept.
  settings.record(s, "T #1", "T", 2000, "d", "a<b");
  assert.equal(settings.parse(JSON.stringify(s)).scores["T #1"][0].initials, undefined);
});

test("a list kept under a bare table name is taken over by the first copy to record a score", () => {
  const s = settings.parse(JSON.stringify({ scores: { T: [{ score: 5, date: "old" }] } }));
  assert.equal(settings.best(s, "T #1", "T"), 5);
  settings.record(s, "T #1", "T", 9, "d");
  assert.deepEqual(Object.keys(s.scores), ["T #1"]);
  assert.deepEqual(s.scores["T #1"].map(e => e.score), [9, 5]);
  assert.equal(settings.best(s, "T #2", "T"), 0);
});

test("an action keeps two keys: a new one takes the oldest's place and is taken from other actions", () => {
  const s = settings.defaults();
  assert.deepEqual(settings.bind(s, "left", "KeyA"), { taken: [], dropped: "ShiftLeft" });
  assert.deepEqual(s.keys.left, ["KeyZ", "KeyA"]);
  assert.deepEqual(settings.bind(s, "left", "Space"), { taken: ["plunger"], dropped: "KeyZ" }, "what it cost is told");
  assert.deepEqual(s.keys.left, ["KeyA", "Space"]);
  assert.deepEqual(s.keys.plunger, ["Enter"]);
  settings.unbind(s, "left", "KeyA");
  assert.deepEqual(s.keys.left, ["Space"]);
  settings.unbind(s, "left", "Space");
  assert.deepEqual(s.keys.left, ["Space"], "the last key stays");
  // An action left without keys gets a free default back.
  settings.bind(s, "plunger", "KeyF");
  assert.deepEqual(s.keys.plunger, ["Enter", "KeyF"]);
  assert.deepEqual(s.keys.full, []);
  settings.bind(s, "pause", "Enter");
  settings.bind(s, "pause", "KeyF");
  assert.deepEqual(s.keys.pause, ["Enter", "KeyF"]);
  assert.deepEqual(s.keys.plunger, [], "no default of its own is free");
});

test("keys are named by their place on the keyboard, also when an event lacks it", () => {
  const cases = [
    [{ code: "ShiftRight", key: "Shift" }, "ShiftRight"],
    [{ code: "", key: "Shift", location: 2 }, "ShiftRight"],
    [{ code: "Unidentified", key: "Shift", location: 1 }, "ShiftLeft"],
    [{ code: "", key: " " }, "Space"],
    [{ code: "", key: "/" }, "Slash"],
    [{ code: "", key: "z" }, "KeyZ"],
    [{ code: "", key: "Enter" }, "Enter"],
  ];
  for (const [event, code] of cases) assert.equal(keys.keyCode(event), code);
});

test("controller buttons and the left stick drive flippers and plunger", () => {
  const input = new Input();
  assert.equal(input.pad("lt", 1), "left");
  assert.equal(input.pad("lt", 1), null);
  assert.equal(input.pad("start", 1), "start");
  input.pad("ly", -0.6);
  let state = input.tick(1 / 120);
  assert.deepEqual(state, { left: true, right: false, pull: 0.6 });
  input.pad("lt", 0);
  input.pad("ly", 0.5);
  input.key("plunger", true);
  state = input.tick(0.45);
  assert.equal(state.left, false);
  assert.equal(state.pull, 0.5);
});

test("a table's audits add up its games and survive a round trip; odd stored counts are read as none", () => {
  const table = schema.load(JSON.stringify(shipped[2])).table, s = settings.defaults();
  for (const seed of [1, 2]) {
    const g = new Game(table, { seed }), t = audits.tally();
    for (let tick = 0; tick < 120 * 60 && !g.over; tick++) audits.count(t, g, g.tick({ pull: tick % 600 < 100 ? 1 : 0, left: tick % 50 < 6, right: tick % 70 < 6 }));
    settings.audit(s, "k", t, { date: "2027-01-02", seed });
  }
  const a = settings.parse(JSON.stringify(s)).audits.k;
  assert.equal(a.games, 2);
  assert.ok(a.seconds > 0 && a.balls >= 2 && a.best > 0, JSON.stringify(a));
  assert.deepEqual(a.recent.map(r => r.seed), [2, 1], "each game's own record, newest first");
  assert.equal(a.recent[1].score, s.audits.k.recent[1].score);
  const records = settings.parse(JSON.stringify({ audits: { k: { recent: [{ date: "d", seed: 3, score: 10, seconds: 5 }, { date: 4, seed: 1 },
                                                                   { date: "d", seed: -1, score: 1, seconds: 1 }] } } })).audits.k.recent;
  assert.deepEqual(records, [{ date: "d", seed: 3, score: 10, seconds: 5 }], "odd records are dropped");
  const odd = settings.parse(JSON.stringify({ audits: { k: { games: -1, seconds: "9", shots: { ramp: 1e300, lock: 3 } }, j: 5 } })).audits;
  assert.deepEqual([odd.k.games, odd.k.seconds, odd.k.shots.ramp, odd.k.shots.lock, odd.j.games], [0, 0, 0, 3, 0]);
  const many = Object.fromEntries(Array.from({ length: 1005 }, (_, i) => [`t${i}`, { games: 1 }]));
  assert.equal(Object.keys(settings.parse(JSON.stringify({ audits: many })).audits).length, 1005, "no table's audits are dropped");
});

test("a fixed replay score is the operator's, table by table; stepping starts from the table's scores", () => {
  const s = settings.defaults(), full = n => Array.from({ length: 5 }, (_, i) => ({ score: n * (5 - i), date: "d" }));
  s.scores["T #1"] = full(30000);
  assert.equal(settings.replayScore(s, "T #1", "T"), 30000, "following the high scores");
  s.machine.replay = "fixed";
  assert.equal(settings.replayScore(s, "T #1", "T"), 0, "none until the operator sets it");
  assert.equal(settings.stepReplay(s, "T #1", "T", 1), 50000, "the first step: the round score at the lowest high score");
  assert.equal(settings.stepReplay(s, "T #1", "T", 1), 100000);
  assert.equal(settings.stepReplay(s, "U #1", "U", -1), 100000, "a table without scores starts at 100,000");
  for (let i = 0; i < 30; i++) settings.stepReplay(s, "U #1", "U", -1);
  assert.equal(s.replayAt.U, settings.REPLAY_STEPS[0], "the steps end at the lowest");
  assert.equal(settings.replayScore(s, "T #2", "T"), 100000, "an edited copy keeps its name's");
  s.machine.replay = "off";
  assert.equal(settings.replayScore(s, "T #1", "T"), 0);
  const read = settings.parse(JSON.stringify({ machine: { replay: "fixed" }, replayAt: { T: 100000, U: 12345, V: "1e6", W: -5, [`${"x".repeat(400)}`]: 100000 } }));
  assert.equal(read.machine.replay, "fixed");
  assert.deepEqual(read.replayAt, { T: 100000 }, "only the steps offered are read back");
  assert.deepEqual(settings.parse('{"replayAt": [1]}').replayAt, {});
});
