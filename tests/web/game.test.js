"use strict";
const test = require("node:test");
const assert = require("node:assert/strict");
const TW = require("./load.js");
const { fixture } = require("./fixture.js");

function game(extra) {
  const { table, error } = TW.schema.load(JSON.stringify(fixture(extra)));
  assert.equal(error, undefined);
  return new TW.Game(table);
}

const feed = (g, e) => { const more = []; g.apply(e, more); return [e, ...more]; };

test("lanes of a group raise the multiplier, which scales later points and ends with the ball", () => {
  const g = game({
    lanes: [{ at: [100, 100], group: "top", score: 50 }, { at: [200, 100], group: "top", score: 50 }, { at: [300, 100], score: 70 }],
    bumpers: [{ at: [300, 400], score: 100 }],
  });
  feed(g, { type: "lane", index: 0 });
  feed(g, { type: "lane", index: 0 });
  assert.equal(g.multiplier, 1);
  const done = feed(g, { type: "lane", index: 1 });
  assert.deepEqual(done.at(-1), { type: "multiplier", multiplier: 2 });
  assert.deepEqual(g.lit, [false, false, false]);
  feed(g, { type: "bumper", index: 0 });
  feed(g, { type: "lane", index: 2 });
  assert.equal(g.score, 150 + 200 + 140);
  feed(g, { type: "drain" });
  assert.equal(g.multiplier, 1);
});

test("a completed bank gives its bonus and stands its drop targets up again", () => {
  const g = game({
    targets: [{ kind: "drop", bank: "b", from: [100, 300], to: [130, 300] },
              { kind: "drop", bank: "b", from: [140, 300], to: [170, 300] },
              { kind: "stand", from: [300, 300], to: [330, 300] }],
  });
  const drop = i => { g.world.segs.find(s => s.kind === "target" && s.index === i).on = false; return feed(g, { type: "target", index: i }); };
  drop(0);
  drop(0);
  assert.equal(g.score, 500);
  const done = drop(1);
  assert.equal(done.at(-1).type, "bank");
  assert.equal(g.score, 750 + 2000);
  assert.ok(g.world.segs.filter(s => s.kind === "target").every(s => s.on));
  feed(g, { type: "target", index: 2 });
  assert.equal(g.score, 2750 + 500);
});

test("drained balls lead to the next ball and, after the last, to game over", () => {
  const g = game({ balls: 2 });
  // Each ball is taken off the plunger and dropped straight into the drain.
  const run = ticks => {
    Object.assign(g.world.ball, { x: 300, y: 1100 });
    const all = [];
    for (let i = 0; i < ticks; i++) all.push(...g.tick({}));
    return all;
  };
  let events = run(120 * 5);
  assert.deepEqual(events.map(e => e.type).filter(t => t !== "wall"), ["drain", "ball"]);
  assert.equal(g.ball, 2);
  events = run(120 * 5);
  assert.deepEqual(events.map(e => e.type).filter(t => t !== "wall"), ["drain", "over"]);
  assert.ok(g.over);
  assert.deepEqual(g.tick({ left: true }), []);
});

test("a ball that can no longer move is served again without losing it", () => {
  const g = game({ walls: [{ points: [[0, 600], [600, 600]] }] });
  Object.assign(g.world.ball, { x: 300, y: 500, vx: 0, vy: 0 });
  let events = [];
  for (let i = 0; i < 120 * 10; i++) events.push(...g.tick({}));
  assert.ok(events.some(e => e.type === "stuck"));
  assert.equal(g.ball, 1);
  assert.equal(g.state, "play");
});
