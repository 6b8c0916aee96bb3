// What the editor tells a table's maker beyond the schema's own check: parts outside the walls,
// round parts on top of each other, a plunger that cannot put the ball into play; and where a
// ball dropped on the table rolls. Each finding names the parts it is about, so that a click on
// it chooses them.
import * as physics from "../physics.js";
import * as shots from "../shots.js";
import { TICK } from "../parts/kit.js";

const ROUND = ["posts", "bumpers", "kickbacks", "saucers"];  // solid parts with a centre and a radius
const PULL = 1.5;     // seconds the plunger is held back before the launch
const FLIGHT = 4;     // seconds a launched ball has to leave the plunger lane
const MAX_PAIRS = 20000;  // round parts compared at most, so a huge table stays quick to check

// A message of the schema's, "flippers[1].length: ...", as the part it names, when it names one.
function partIn(text, table) {
  const m = /^([a-z]+)(?:\[(\d+)\])?/i.exec(text ?? "");
  if (!m) return [];
  const list = table?.[m[1]] ?? null;
  if (m[2] !== undefined) return [{ kind: m[1], index: Number(m[2]) }];
  return Array.isArray(list) ? list.map((_, index) => ({ kind: m[1], index })) : [];
}

// What is wrong or doubtful with the draft as it stands, found at once: [{ text, parts, error }].
function findings(check, raw) {
  if (check.error) return [{ text: check.error, parts: partIn(check.error, raw), error: true }];
  const t = check.table;
  return [...(check.warnings ?? []).map(text => ({ text, parts: partIn(text, t) })), ...outside(t), ...overlapping(t)];
}

// What takes balls played on the table to find: the plunger lane, where balls rest, the shots no
// flipper makes. A generator that stops every SLICE ticks of play, so that a caller can let
// other work in between; it returns the findings.
const SLICE = 20;
function* played(t) {
  return [...yield* lane(t), ...yield* resting(t), ...yield* unmade(t)];
}

// Parts with a handle beyond the box the walls enclose.
function outside(t) {
  const all = t.walls.flatMap(w => w.points), r = t.ball.radius;
  const box = [Math.min(...all.map(p => p[0])) - r, Math.min(...all.map(p => p[1])) - r,
               Math.max(...all.map(p => p[0])) + r, Math.max(...all.map(p => p[1])) + r];
  const out = ([x, y]) => x < box[0] || y < box[1] || x > box[2] || y > box[3];
  const found = [];
  for (const kind of ["posts", "bumpers", "slings", "targets", "lanes", "gates", "flippers", "kickbacks", "saucers", "spinners", "lights"])
    (t[kind] ?? []).forEach((o, index) => {
      const points = [o.at, o.pivot, o.from, o.to, ...(o.points ?? [])].filter(Boolean);
      if (points.some(out)) found.push({ text: `${kind}[${index}] lies outside the walls`, parts: [{ kind, index }] });
    });
  return found;
}

// Round parts closer than their radii: the ball meets one inside the other.
function overlapping(t) {
  const round = ROUND.flatMap(kind => (t[kind] ?? []).map((o, index) => ({ kind, index, at: o.at, radius: o.radius })));
  const found = [];
  for (let a = 0, pairs = 0; a < round.length && pairs < MAX_PAIRS; a++)
    for (let b = a + 1; b < round.length && pairs < MAX_PAIRS; b++, pairs++) {
      const p = round[a], q = round[b];
      if (Math.hypot(p.at[0] - q.at[0], p.at[1] - q.at[1]) < p.radius + q.radius)
        found.push({ text: `${p.kind}[${p.index}] and ${q.kind}[${q.index}] overlap`, parts: [p, q].map(({ kind, index }) => ({ kind, index })) });
    }
  return found;
}

// A ball the plunger fires at full strength that never leaves its lane.
function* lane(t) {
  const w = physics.world(t), p = w.plunger, b = w.ball;
  b.live = true;
  for (let k = 1; k * TICK < PULL; k++) {
    physics.step(w, { pull: 1 });
    if (k % SLICE === 0) yield;
  }
  for (let k = 1; k * TICK < FLIGHT; k++) {
    physics.step(w, { pull: 0 });
    if (k % SLICE === 0) yield;
    if (b.path || b.held || Math.abs(b.x - p.x) > p.width / 2 + 2 * w.r) return [];
    if (!b.live) break;
  }
  return [{ text: "plunger: a ball shot at full strength does not leave the plunger lane", parts: [] }];
}

// Where on the table a ball comes to rest outside a saucer, the plunger lane and the flippers'
// reach: a ball is let go at each point of a grid over the walls' box in turn, and a spot where
// one lies still for REST seconds is found once.
const GRID = 6;       // balls across and down
const REST = 2;       // seconds a ball lies within its radius of one spot
const DROP = 8;       // seconds a ball is followed
function* resting(t) {
  const all = t.walls.flatMap(w => w.points), r = t.ball.radius;
  const [x0, y0, x1, y1] = [Math.min(...all.map(p => p[0])) + 2 * r, Math.min(...all.map(p => p[1])) + 2 * r,
                            Math.max(...all.map(p => p[0])) - 2 * r, Math.max(...all.map(p => p[1])) - 2 * r];
  const spots = [];
  for (let i = 0; i < GRID * GRID; i++) {
    const at = [x0 + (x1 - x0) * ((i % GRID) + 0.5) / GRID, y0 + (y1 - y0) * (Math.floor(i / GRID) + 0.5) / GRID];
    const spot = yield* restsAt(t, at);
    if (spot && !spots.some(s => Math.hypot(s[0] - spot[0], s[1] - spot[1]) < 3 * r)) spots.push(spot);
  }
  return spots.map(at => ({ text: `a ball can come to rest at [${at.map(Math.round).join(", ")}], away from a saucer or a flipper`, parts: [], at }));
}

// Where a ball let go at `at` lies still, or null when it drains, is held or rolls on.
function* restsAt(t, at) {
  const w = physics.world(t), b = w.ball, p = w.plunger, every = Math.round(0.5 / TICK), need = REST / 0.5;
  Object.assign(b, physics.newBall(at[0], at[1]));
  const seen = [];
  for (let k = 1; k <= DROP / TICK && b.live && !b.held; k++) {
    physics.step(w, {});
    if (k % SLICE === 0) yield;
    if (k % every || b.path) continue;
    seen.push([b.x, b.y]);
    const last = seen.slice(-need);
    if (last.length < need || last.some(q => Math.hypot(q[0] - b.x, q[1] - b.y) > w.r)) continue;
    const onFlipper = w.flippers.some(f => physics.flipperDistance(f, f.angle, b.x, b.y).d < w.r + 2);
    const inLane = Math.abs(b.x - p.x) <= p.width / 2 + w.r && b.y > p.top - 4 * w.r;
    return onFlipper || inLane ? null : [b.x, b.y];
  }
  return null;
}

// The ramps and orbits no flipper makes, by the flippers' shot map: each flipper's cradle and
// inlane balls flipped at every timing the ball is within reach, a flip a step, until every path
// is made.
function* unmade(t) {
  const names = new Map(t.paths.map((_, index) => [shots.shotName(t, { type: "enter", index }), []]));
  t.paths.forEach((_, index) => names.get(shots.shotName(t, { type: "enter", index })).push({ kind: "paths", index }));
  const made = new Set();
  if (!names.size) return [];
  for (const s of shots.situations(t)) {
    const span = shots.reachable(t, s);
    yield;
    for (const at of span.length ? shots.timings(span) : []) {
      for (const name of shots.trial(t, s, at)) made.add(name);
      yield;
      if ([...names.keys()].every(n => made.has(n))) return [];
    }
  }
  return [...names].filter(([name]) => !made.has(name)).map(([name, parts]) =>
    ({ text: `${parts.map(p => `paths[${p.index}]`).join(" and ")} (the ${name}): no flipper's shot makes it`, parts }));
}

// Where a ball let go at `at` goes in its first `seconds`, flippers down: a point a tick.
function roll(t, at, seconds = 3) {
  const w = physics.world(t), b = w.ball, trail = [];
  Object.assign(b, physics.newBall(at[0], at[1]));
  for (let s = 0; s < seconds && b.live; s += TICK) {
    physics.step(w, {});
    trail.push([b.x, b.y]);
  }
  return trail;
}

export { findings, played, partIn, roll, resting, unmade };
