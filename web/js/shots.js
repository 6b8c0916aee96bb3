// The flipper-shot map of a table: for each flipper, a ball cradled on it (where it comes to rest
// against the raised flipper) and, for the flippers below the inlanes, a ball rolling down the
// inlane at three speeds; each flipped at up to 45 timings spread over the time the ball is
// within reach, and what each timing makes. The balance report's bot aims with it and the report
// prints it; the table editor looks in it for the shots no flipper makes.
import * as audits from "./audits.js";
import * as physics from "./physics.js";
const TICK = physics.TICK;
const TIMINGS = 45;
const SPEEDS = [300, 800, 1400];   // mm/s down an inlane
const TRIAL = 3;                   // seconds a shot is followed
const RAD = Math.PI / 180;

// A world holding one ball in the given state, its flippers at the given angles.
function setUp(table, ball, angles) {
  const w = physics.world(table, 1);
  w.balls = [{ ...ball }];
  w.flippers.forEach((f, i) => { f.angle = angles[i]; f.held = angles[i] === f.up; });
  return w;
}

const held = (w, i, on) => {
  const input = {};
  for (const f of w.flippers) input[f.side] = false;
  if (on) input[w.flippers[i].side] = true;
  return input;
};

// Where a ball comes to rest on the raised flipper, or null when it does not.
function cradle(table, i) {
  const w0 = physics.world(table, 1), f = w0.flippers[i];
  const dx = Math.cos(f.up), dy = Math.sin(f.up);
  const [nx, ny] = dx > 0 ? [dy, -dx] : [-dy, dx];  // the flipper's upper side
  const angles = w0.flippers.map((g, k) => (k === i ? g.up : g.rest));
  const w = setUp(table, physics.newBall(f.px + dx * f.len * 0.6 + nx * (f.base + w0.r + 2), f.py + dy * f.len * 0.6 + ny * (f.base + w0.r + 2)), angles);
  for (let t = 0; t < 240; t++) physics.step(w, held(w, i, true));
  const b = w.ball;
  if (!b.live || b.path || b.held || Math.hypot(b.vx, b.vy) > 20 || Math.hypot(b.x - f.px, b.y - f.py) > f.reach) return null;
  return { ball: { ...b }, angles: w.flippers.map(g => g.angle), up: true };
}

// The inlane that feeds a flipper: on its side of the table and nearest to it.
function inlane(table, f) {
  const mid = table.size[0] / 2, side = f.side === "left" ? -1 : 1;
  const lanes = table.lanes.filter(l => l.kind === "inlane" && Math.sign(l.at[0] - mid) === side && l.at[1] < f.pivot[1]);
  lanes.sort((a, b) => Math.hypot(a.at[0] - f.pivot[0], a.at[1] - f.pivot[1]) - Math.hypot(b.at[0] - f.pivot[0], b.at[1] - f.pivot[1]));
  return lanes[0] ?? null;
}

// The situations of one flipper, each a starting state.
function situations(table) {
  const list = [];
  table.flippers.forEach((f, i) => {
    const w0 = physics.world(table, 1), rest = w0.flippers.map(g => g.rest);
    const c = cradle(table, i);
    if (c) list.push({ flipper: i, side: f.side, name: "cradled", ...c });
    const lane = inlane(table, f);
    if (lane && !table.flippers.some((g, k) => k !== i && g.side === f.side && g.pivot[1] > f.pivot[1]))
      for (const v of SPEEDS)
        list.push({ flipper: i, side: f.side, name: `inlane ${v}`, speed: v, lane: table.lanes.indexOf(lane),
                    ball: physics.newBall(lane.at[0], lane.at[1] - lane.radius + 0.5, 0, v), angles: rest, up: false });
  });
  return list;
}

// What a table's shots are called: each ramp and orbit, the lock and the other saucers.
function shotName(table, e) {
  if (e.type === "enter") {
    const p = table.paths[e.index], same = table.paths.filter(q => q.kind === p.kind);
    return same.length > 1 ? `${p.kind} ${same.indexOf(p) + 1}` : p.kind;
  }
  if (e.type === "saucer") return audits.saucerShot(table.saucers[e.index]);
  return null;
}

function shotNames(table) {
  const names = [];
  for (let i = 0; i < table.paths.length; i++) names.push(shotName(table, { type: "enter", index: i }));
  for (let i = 0; i < table.saucers.length; i++) names.push(shotName(table, { type: "saucer", index: i }));
  return [...new Set(names)];
}

// The ticks from the situation's start while the ball is within the flipper's reach when
// nobody flips: the span a flip can meet it in.
function reachable(table, s) {
  const w = setUp(table, s.ball, s.angles), f = w.flippers[s.flipper], ticks = [];
  for (let t = 0; t < 240; t++) {
    const b = w.ball;
    if (b.live && !b.path && Math.hypot(b.x - f.px, b.y - f.py) < f.reach + 6) ticks.push(t);
    physics.step(w, held(w, s.flipper, false));
  }
  return ticks;
}

// Plays one timing: the raised flipper let down at once (for a cradle), pressed `at` ticks in
// and held a quarter second. Returns the shots made before the ball hits anything else.
function trial(table, s, at) {
  const w = setUp(table, s.ball, s.angles), made = new Set();
  for (let t = 0; t < TRIAL / TICK; t++) {
    const on = t >= at && t < at + 30;
    for (const e of physics.step(w, held(w, s.flipper, on))) {
      const name = shotName(table, e);
      if (name) made.add(name);
      if (["bumper", "sling", "target", "drain", "kickback"].includes(e.type) && !w.ball.path) return [...made];
    }
    if (w.ball.held) return [...made];
  }
  return [...made];
}

// The ticks to flip at: TIMINGS of them, from a little before the ball comes within reach to
// the last tick it is there.
function timings(span) {
  const first = Math.max(0, span[0] - 12), last = span[span.length - 1];
  return [...new Set(Array.from({ length: TIMINGS }, (_, k) => Math.round(first + (last - first) * k / (TIMINGS - 1))))];
}

// The whole map: situations, each with its timings (ticks from the start) and what they made.
function map(table) {
  return situations(table).map(s => {
    const span = reachable(table, s);
    if (!span.length) return { ...s, timings: [] };
    return { ...s, timings: timings(span).map(at => ({ at, made: trial(table, s, at) })) };
  });
}

// The share of timings that make each shot, per situation.
function shares(table, m) {
  const names = shotNames(table);
  return m.map(s => ({ flipper: s.flipper, side: s.side, name: s.name,
    share: Object.fromEntries(names.map(n => [n, s.timings.length ? s.timings.filter(t => t.made.includes(n)).length / s.timings.length : 0])) }));
}

export { TIMINGS, SPEEDS, map, shares, shotName, shotNames, situations, reachable, timings, trial };
