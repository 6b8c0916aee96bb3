"use strict";
const test = require("node:test");
const assert = require("node:assert/strict");
const TW = require("./load.js");
const { settings } = TW;

test("unreadable or odd settings fall back to defaults, entry by entry", () => {
  for (const text of ["", "not json", "[]", "null", "{}"]) assert.deepEqual(settings.parse(text), settings.defaults());
  const s = settings.parse(JSON.stringify({
    volume: 3, rumble: false, keys: { left: ["KeyA"], right: "KeyL", pause: [] },
    scores: { Meadow: [{ score: 10, date: "2024-01-01" }, { score: -1, date: "x" }, { score: 30, date: "2024-01-02" }], Odd: 5 },
  }));
  assert.equal(s.volume, settings.defaults().volume);
  assert.equal(s.rumble, false);
  assert.deepEqual(s.keys.left, ["KeyA"]);
  assert.deepEqual(s.keys.right, settings.KEYS.right);
  assert.deepEqual(s.keys.pause, settings.KEYS.pause);
  assert.deepEqual(s.scores, { Meadow: [{ score: 30, date: "2024-01-02" }, { score: 10, date: "2024-01-01" }] });
});

test("high scores keep the best five per table, best first", () => {
  const s = settings.defaults();
  const places = [500, 100, 900, 300, 700, 200, 50, 1000].map(n => settings.record(s, "T", n, "d"));
  assert.deepEqual(places, [0, 1, 0, 2, 1, 4, -1, 0]);
  assert.deepEqual(s.scores.T.map(e => e.score), [1000, 900, 700, 500, 300]);
  assert.equal(settings.record(s, "T", 0, "d"), -1);
  assert.equal(settings.best(s, "T"), 1000);
  assert.equal(settings.best(s, "Other"), 0);
});

test("a key bound to one action is taken from the others", () => {
  const s = settings.defaults();
  settings.bind(s, "left", "Space");
  assert.deepEqual(s.keys.left, ["Space"]);
  assert.deepEqual(s.keys.plunger, ["Enter"]);
  // An action left without keys gets its default back while that key is free.
  settings.bind(s, "plunger", "KeyX");
  settings.bind(s, "left", "KeyZ");
  assert.deepEqual(s.keys.plunger, ["KeyX"]);
  assert.deepEqual(s.keys.left, ["KeyZ"]);
  settings.bind(s, "plunger", "KeyZ");
  assert.deepEqual(s.keys.left, ["ShiftLeft"]);
  settings.bind(s, "pause", "KeyF");
  assert.deepEqual(s.keys.full, []);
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
  for (const [event, code] of cases) assert.equal(TW.keys.keyCode(event), code);
});

test("controller buttons and the left stick drive flippers and plunger", () => {
  const input = new TW.Input();
  assert.equal(input.pad("lt", 1), "left");
  assert.equal(input.pad("lt", 1), null);
  assert.equal(input.pad("start", 1), "pause");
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
