import test from "node:test";
import assert from "node:assert/strict";
import * as physics from "../../web/js/physics.js";
import * as schema from "../../web/js/schema.js";
import { Game } from "../../web/js/game.js";
import { Input } from "../../web/js/input.js";
import { shipped } from "../../web/tables/shipped.js";
import { fixture } from "./fixture.js";

const TICK = physics.TICK;

// `machine`: the operator's settings.
function game(extra, machine) {
  const { table, error } = schema.load(JSON.stringify(fixture(extra)));
  assert.equal(error, undefined);
  return new Game(table, { machine });
}

// A version 2 table with one of each of the newer parts.
const rich = (rules = {}, extra = {}, machine) => game({
  version: 2,
  lanes: [{ at: [100, 100], group: "top" }, { at: [200, 100], group: "top" }, { at: [300, 100], group: "top" },
          { kind: "inlane", at: [60, 700] }, { kind: "outlane", at: [30, 700] }],
  saucers: [{ at: [450, 300], role: "lock" }, { at: [150, 400], role: "mode" }],
  paths: [{ mouth: [[400, 600], [500, 600]], points: [[450, 200], [100, 800]] }],
  rules: { mode: { name: "Hurry", goal: "path", count: 2, seconds: 20, award: 10000 }, ...rules },
  ...extra,
}, machine);

const feed = (g, e) => { const more = []; g.apply(e, more); return [e, ...more]; };
const types = events => events.map(e => e.type);
const run = (g, seconds, input = {}) => {
  const all = [];
  for (let i = 0; i < Math.round(seconds / TICK); i++) all.push(...g.tick(input));
  return all;
};
// The ball launched, then after `seconds` dropped into the drain.
function launchAndDrain(g, seconds) {
  feed(g, { type: "launch", ball: g.world.ball });
  run(g, seconds - 0.1, { pull: 0 });
  for (const b of g.world.balls) Object.assign(b, { x: 300, y: 1195, vx: 0, vy: 0 });
  return run(g, 0.1);
}

test("the ball save returns a ball lost in its first seconds, once, for as long as the operator's setting makes it", () => {
  const cases = [
    // [rules, seconds after the launch, saved, operator's ball save]
    [{}, 3, true],
    [{}, 9.5, true],
    [{}, 11, false],
    [{ ballSave: 0 }, 1, false],
    [{}, 1, false, "off"],
    [{}, 4.5, true, "short"],
    [{}, 5.5, false, "short"],
    [{}, 14.5, true, "long"],
  ];
  for (const [rules, seconds, saved, ballSave] of cases) {
    const g = rich(rules, {}, { ballSave });
    assert.equal(g.on("ballSave"), rules.ballSave !== 0 && ballSave !== "off", "lit while the ball waits");
    const events = types(launchAndDrain(g, seconds));
    assert.equal(events.includes("saved"), saved, `${JSON.stringify(rules)} ${ballSave} after ${seconds} s`);
    assert.equal(events.includes("bonus"), !saved);
    if (!saved) continue;
    assert.equal(g.ball, 1);
    assert.equal(g.on("ballSave"), false, "spent");
    assert.ok(types(launchAndDrain(g, 1)).includes("bonus"), "the second loss counts");
  }
});

test("the end-of-ball bonus counts up and is paid times the multiplier raised by the top lanes", () => {
  const g = game({
    version: 2, rules: { ballSave: 0 },
    lanes: [{ at: [100, 100], group: "top" }, { at: [200, 100], group: "top" }, { at: [300, 100], group: "top" }],
    targets: [{ from: [100, 500], to: [140, 500] }],
  });
  feed(g, { type: "launch", ball: g.world.ball });
  for (const i of [0, 1, 2]) feed(g, { type: "lane", index: i });
  assert.equal(g.multiplier, 2);
  assert.equal(g.prompt(), "Light 3 lanes for ×3");
  feed(g, { type: "target", index: 0 });
  const before = g.score;
  const events = launchAndDrain(g, 1);
  const bonus = events.find(e => e.type === "bonus");
  assert.deepEqual([bonus.bonus, bonus.multiplier], [3 * 100 + 200, 2]);
  assert.equal(g.state, "bonus");
  run(g, 0.8);
  assert.ok(g.counting.shown > 0 && g.counting.shown < 500, "counting up");
  assert.equal(g.score, before);
  const done = run(g, 2).find(e => e.type === "bonusDone");
  assert.equal(done.points, 1000);
  assert.equal(g.score, before + 1000);
  run(g, 2);
  assert.equal(g.ball, 2);
  assert.equal(g.multiplier, 1);
});

test("the table's rules set the awards: bank, kickback, bonus per shot, multiplier cap, jackpot step", () => {
  const lanes = [{ at: [100, 100], group: "top" }, { at: [200, 100], group: "top" }];
  const g = rich({ bankScore: 300, kickbackScore: 70, maxMultiplier: 2, jackpotStep: 1, locks: 1, bonus: { lane: 7, target: 11 } }, {
    lanes, targets: [{ from: [100, 500], to: [140, 500], bank: "a" }, { from: [200, 500], to: [240, 500], bank: "a" }],
    kickbacks: [{ at: [30, 900] }],
  });
  feed(g, { type: "launch", ball: g.world.ball });
  for (let i = 0; i < 3; i++) for (const index of [0, 1]) feed(g, { type: "lane", index });
  assert.equal(g.multiplier, 2, "held at the table's cap");
  feed(g, { type: "target", index: 0 });
  assert.equal(feed(g, { type: "target", index: 1 }).find(e => e.type === "bank").points, 600);
  assert.equal(g.bonus, 6 * 7 + 2 * 11 + 1000);
  assert.equal(feed(g, { type: "kickback", index: 0 })[0].points, 70);
  feed(g, { type: "saucer", index: 0 });
  const jackpots = [0, 1].map(() => feed(g, { type: "path", index: 0 }).find(e => e.type === "jackpot").points);
  assert.deepEqual(jackpots, [20000, 20001]);
});

test("nudges in quick succession warn, and past the warnings tilt: dead flippers, no bonus", () => {
  const cases = [
    // [seconds between nudges, nudges, warnings, tilted, the operator's tilt sensitivity]
    [1.6, 6, 0, false],
    [0.2, 2, 0, false],   // a double nudge to save a ball
    [0.2, 4, 1, false],
    [0.2, 6, 2, true],
    [0.2, 3, 0, false, "low"],
    [0.2, 2, 1, false, "high"],
    [0.2, 4, 2, true, "high"],
  ];
  for (const [gap, count, warnings, tilted, tilt] of cases) {
    const g = rich({ ballSave: 0 }, {}, { tilt });
    feed(g, { type: "lane", index: 3 });
    const events = [];
    for (let i = 0; i < count; i++) { g.nudge(i % 2 ? "left" : "right"); events.push(...run(g, gap)); }
    const label = `${count} nudges ${gap} s apart, ${tilt ?? "normal"}`;
    assert.equal(types(events).filter(t => t === "warning").length, warnings, label);
    assert.equal(g.tilted, tilted, label);
    if (!tilted) continue;
    const left = g.world.flippers[0];
    run(g, 0.2, { left: true });
    assert.equal(left.angle, left.rest, "the flippers are dead");
    assert.equal(g.prompt(), "Tilt: this ball's bonus is lost");
    assert.equal(launchAndDrain(g, 1).find(e => e.type === "bonus").bonus, 0);
    run(g, 4);
    assert.equal(g.tilted, false, "the next ball starts clean");
  }
});

test("the locks start a multiball with its ball save; a ramp then scores the jackpot until one ball is left", () => {
  const g = rich();
  assert.match(g.prompt(), /^Skill shot/);
  feed(g, { type: "launch", ball: g.world.ball });
  run(g, 5);
  assert.equal(g.prompt(), "Lock lit: shoot the saucer (0 of 2) for multiball");
  assert.deepEqual(types(feed(g, { type: "saucer", index: 0 })), ["saucer", "lock"]);
  const start = feed(g, { type: "saucer", index: 0 });
  assert.deepEqual(start.at(-1), { type: "multiball", balls: 3 });
  assert.ok(g.on("multiball") && g.on("ballSave") && !g.on("lock"));
  run(g, 2);
  assert.equal(g.world.balls.length, 3, "two more balls fired up the plunger lane");
  const jackpot = feed(g, { type: "path", index: 0 }).find(e => e.type === "jackpot");
  assert.equal(jackpot.points, 20000);
  assert.equal(feed(g, { type: "path", index: 0 }).find(e => e.type === "jackpot").points, 30000, "and it grows");
  assert.ok(!types(feed(g, { type: "saucer", index: 0 })).includes("jackpot"), "the lock pays no jackpot where a ramp does");
  run(g, 1);
  g.save.left = 0;  // the multiball's save runs out, every ball still on the table
  const [a, b] = g.world.balls;
  a.live = false;
  assert.deepEqual(types(feed(g, { type: "drain", ball: a })), ["drain"]);
  b.live = false;
  assert.deepEqual(types(feed(g, { type: "drain", ball: b })), ["drain", "single"]);
  assert.equal(g.multiball, false);
  assert.equal(g.world.balls.length, 1);
  assert.equal(g.state, "play");
});

test("on a table without ramps or orbits the lock scores the multiball's jackpot", () => {
  const g = rich({}, { paths: [] });
  feed(g, { type: "launch", ball: g.world.ball });
  run(g, 5);
  for (let i = 0; i < 2; i++) feed(g, { type: "saucer", index: 0 });
  assert.equal(g.prompt(), "Multiball! Jackpot 20,000: shoot the saucer");
  assert.ok(types(feed(g, { type: "saucer", index: 0 })).includes("jackpot"));
});

test("a ramp made again soon counts a combo, and the sixth earns an extra ball collected at a saucer", () => {
  const g = rich({ ballSave: 0 });
  feed(g, { type: "launch", ball: g.world.ball });
  g.lockLit = false;
  const scores = [];
  for (let i = 0; i < 6; i++) {
    const events = feed(g, { type: "path", index: 0 });
    scores.push(events[0].points);
    run(g, i === 2 ? 5 : 1);  // the combo runs out after the third
  }
  assert.deepEqual(scores, [2000, 4000, 6000, 2000, 4000, 6000]);
  assert.ok(g.on("extraBall"));
  assert.equal(g.prompt(), "Extra ball lit: shoot a saucer or scoop");
  assert.ok(types(feed(g, { type: "saucer", index: 1 })).includes("extraBall"));
  launchAndDrain(g, 1);
  const next = run(g, 5).find(e => e.type === "ball");
  assert.deepEqual(next, { type: "ball", ball: 1, again: true });
});

test("the skill shot pays only for the flashing lane, which the flippers move before the launch", () => {
  const cases = [
    // [flips before the launch, lane hit, paid]
    [[], 0, true],
    [[], 1, false],
    [["right"], 1, true],
    [["right", "right", "left"], 1, true],
  ];
  for (const [flips, lane, paid] of cases) {
    const g = rich();
    for (const side of flips) feed(g, { type: "flip", side });
    feed(g, { type: "launch", ball: g.world.ball });
    const events = feed(g, { type: "lane", index: lane });
    assert.equal(types(events).includes("skill"), paid, `${flips} then lane ${lane}`);
    assert.equal(g.on("skillShot"), false, "over after the first lane");
  }
  const late = rich();
  feed(late, { type: "launch", ball: late.world.ball });
  run(late, 5);
  assert.equal(types(feed(late, { type: "lane", index: 0 })).includes("skill"), false, "too late");
});

test("the mode starts at its saucer and pays when its shots are made in time", () => {
  const cases = [
    // [seconds between the shots, completed]
    [3, true],
    [25, false],
  ];
  for (const [gap, completed] of cases) {
    const g = rich({ ballSave: 0 });
    run(g, 0.1);
    assert.equal(g.prompt().startsWith("Skill shot"), true);
    feed(g, { type: "launch", ball: g.world.ball });
    g.lockLit = false;
    assert.equal(g.prompt(), "Shoot the saucer to start Hurry");
    assert.ok(types(feed(g, { type: "saucer", index: 1 })).includes("mode"));
    assert.match(g.prompt(), /^Hurry: 2 more ramps and orbits in 20 s/);
    feed(g, { type: "path", index: 0 });
    const events = [...run(g, gap), ...feed(g, { type: "path", index: 0 })];
    assert.equal(types(events).includes("modeDone"), completed, `${gap} s`);
    assert.equal(types(events).includes("modeOver"), !completed);
  }
});

test("the modes are taken in turn, a missed one comes back after the others, and completing all lights the wizard mode, after which the round begins again", () => {
  const modes = [{ name: "A", goal: "path", count: 1, seconds: 10, award: 100 }, { name: "B", goal: "saucer", count: 1, seconds: 10, award: 200 }];
  const g = rich({ ballSave: 0, mode: undefined, modes, wizard: { name: "W", goal: "path", count: 2, seconds: 10, award: 5000 } });
  feed(g, { type: "launch", ball: g.world.ball });
  g.lockLit = false;
  const start = () => feed(g, { type: "saucer", index: 1 }).find(e => e.type === "mode" || e.type === "wizard");
  const steps = [
    // [the mode started, what is then done, the events that must follow]
    ["A", () => run(g, 11), ["modeOver"]],
    ["B", () => feed(g, { type: "saucer", index: 0 }), ["modeDone"]],
    ["A", () => feed(g, { type: "path", index: 0 }), ["modeDone", "wizardLit"]],
    ["W", () => [...feed(g, { type: "path", index: 0 }), ...feed(g, { type: "path", index: 0 })], ["wizardDone"]],
    ["B", () => run(g, 11), ["modeOver"]],
  ];
  for (const [name, act, expect] of steps) {
    g.lockLit = false;  // a completed mode lights the lock, whose prompt would come first
    if (name === "W") assert.equal(g.prompt(), "Shoot the saucer to start the wizard mode, W");
    const e = start();
    assert.deepEqual([e.type, e.name], [name === "W" ? "wizard" : "mode", name]);
    const got = types(act());
    for (const type of expect) assert.ok(got.includes(type), `${name}: ${type} in ${got}`);
  }
});

test("inlanes and outlanes all lit relight the kickbacks", () => {
  const g = rich({ kickbackLit: false }, {
    lanes: [{ kind: "inlane", at: [60, 700] }, { kind: "outlane", at: [30, 700] }],
    kickbacks: [{ at: [30, 800] }],
  });
  assert.equal(g.on("kickback"), false);
  assert.deepEqual(types(feed(g, { type: "lane", index: 1 })), ["lane", "outlane"]);
  assert.deepEqual(types(feed(g, { type: "lane", index: 0 })), ["lane", "kickbackLit"]);
  assert.equal(g.on("kickback"), true);
  feed(g, { type: "kickback", index: 0 });
  assert.equal(g.on("kickback"), false);
});

test("a lit kickback fires a ball that reaches it back up; an unlit one lets it go", () => {
  for (const lit of [true, false]) {
    const g = rich({ kickbackLit: lit, ballSave: 0 }, { kickbacks: [{ at: [40, 900], radius: 14, power: 3000 }] });
    Object.assign(g.world.ball, { x: 40, y: 860, vx: 0, vy: 300 });
    const events = run(g, 2);
    assert.equal(types(events).includes("kickback"), lit);
    assert.equal(g.on("kickback"), false);
  }
});

test("drained balls lead to the next ball and, after the last (the table's or the operator's), to game over", () => {
  for (const [balls, machine] of [[2], [3, { balls: 3 }], [2, { balls: 0 }]]) {
    const g = game({ balls: 2, version: 2, rules: { ballSave: 0 } }, machine);
    // Each ball is taken off the plunger and dropped straight into the drain.
    const drop = seconds => {
      Object.assign(g.world.ball, { x: 300, y: 1100 });
      return types(run(g, seconds)).filter(t => t !== "wall");
    };
    for (let ball = 1; ball < balls; ball++) {
      assert.deepEqual(drop(5), ["drain", "bonus", "bonusDone", "ball"]);
      assert.equal(g.ball, ball + 1);
    }
    assert.deepEqual(drop(5), ["drain", "bonus", "bonusDone", "over"]);
    assert.ok(g.over);
    assert.deepEqual(g.tick({ left: true }), []);
  }
});

test("a ball that can no longer move is served again without losing it", () => {
  const g = game({ walls: [{ points: [[0, 600], [600, 600]] }] });
  Object.assign(g.world.ball, { x: 300, y: 500, vx: 0, vy: 0 });
  const events = run(g, 10);
  assert.ok(events.some(e => e.type === "stuck"));
  assert.equal(g.ball, 1);
  assert.equal(g.state, "play");
});

test("on every shipped table a full plunge with no flipping keeps a newcomer's first ball", () => {
  for (const raw of shipped) {
    const g = new Game(schema.load(JSON.stringify(raw)).table);
    let lost = null;
    for (let tick = 0; tick < 120 * 20 && lost === null; tick++) {
      const events = g.tick({ pull: tick < 120 ? 1 : 0 });
      if (events.some(e => e.type === "bonus")) lost = tick * TICK;
    }
    assert.ok(lost === null || lost > 3, `${raw.name}: first ball lost after ${lost} s`);
  }
});

// The plunger key held for `ticks`, then let go with the skill shot moved to `lane`.
function plunge(table, ticks, lane) {
  const g = new Game(table), input = new Input();
  Object.assign(g.skill, { lane, turn: Infinity });
  input.key("plunger", true);
  for (let i = 0; i < ticks; i++) g.tick(input.tick(TICK));
  input.key("plunger", false);
  for (let i = 0; i < 120 * 5; i++) if (g.tick(input.tick(TICK)).some(e => e.type === "skill")) return true;
  return false;
}

test("on every shipped table the skill shot can be made in more than one lane, by the strength of the plunge", () => {
  for (const raw of shipped) {
    const table = schema.load(JSON.stringify(raw)).table;
    const lanes = table.lanes.filter(l => l.group === "top").map((l, i) => i);
    const made = lanes.filter(lane => {
      for (let ticks = 30; ticks <= 110; ticks += 2) if (plunge(table, ticks, lane)) return true;
      return false;
    });
    assert.ok(made.length >= 2, `${raw.name}: the skill shot is made only in lanes ${made}`);
  }
});

// Plays with the keyboard's actions only: the plunger held about a second, a flipper pressed
// when a ball comes down on it.
function keyboardGame(table, seed) {
  const g = new Game(table), input = new Input(), seen = new Set();
  const random = () => (seed = (seed * 16807) % 2147483647) / 2147483647;
  const hold = { left: 0, right: 0, plunger: 0 };
  for (let tick = 0; tick < 120 * 600 && !g.over; tick++) {
    const w = g.world, p = w.plunger;
    const waiting = w.balls.some(b => b.live && Math.abs(b.x - p.x) < p.width && b.y > p.top - 3 * w.r && Math.abs(b.vy) < 5);
    if (waiting && hold.plunger <= -60) hold.plunger = 100 + Math.floor(random() * 20);
    for (const f of w.flippers)
      if (hold[f.side] <= -30 && w.balls.some(b => b.live && !b.path && b.vy > 50 && b.y < f.py + 5 &&
                                                   Math.hypot(b.x - f.px, b.y - f.py) < f.len + 20) && random() < 0.3)
        hold[f.side] = 14 + Math.floor(random() * 10);
    for (const action of ["left", "right", "plunger"]) input.key(action, hold[action]-- > 0);
    for (const e of g.tick(input.tick(TICK))) seen.add(e.type);
  }
  return { seen, over: g.over };
}

test("keyboard play on the third table reaches multiball", () => {
  const table = schema.load(JSON.stringify(shipped.find(t => t.name === "Lighthouse"))).table;
  const games = [1, 2, 3, 4, 5].map(seed => keyboardGame(table, seed));
  assert.ok(games.every(g => g.over), "every game ends");
  assert.ok(games.some(g => g.seen.has("multiball") && g.seen.has("jackpot")), "multiball and its jackpot in five games");
});

test("a listener hears every event a tick returns, until it stops listening", () => {
  const g = rich(), heard = [];
  const stop = g.listen(e => heard.push(e));
  const events = [...g.tick({ pull: 1 }), ...run(g, 1)];
  assert.deepEqual(heard, events);
  stop();
  run(g, 1);
  assert.equal(heard.length, events.length);
});
