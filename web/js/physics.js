// Pinball physics: balls against fixed segments and circles, against rotating flippers and
// against each other, with sensors (lanes, kickbacks, spinners, saucers) and paths (ramps and
// orbits) that carry a ball from their mouth to their end.
// The world advances in fixed ticks, each split into sub-steps short enough that the ball and the
// flipper tips move less than a fraction of the ball's radius. Inside a sub-step every contact is
// found by its time of impact (exact for segments and circles, conservative advancement for the
// rotating flippers), so no speed the table allows can carry the ball through anything. Only
// plain arithmetic on the world's own state is used. What a real machine varies from shot to shot
// (the plunger's strength, a saucer's or kickback's kick, where a new ball sits) varies here by a
// little, drawn from the world's own seeded generator: the same table, seed and inputs always give
// the same game. Each kind of part builds its own shapes and sensors here (parts/), in the
// registry's order, which is also the order of every loop over them.
import { TICK, RAD, RESTING, vary, segment } from "./parts/kit.js";
import { byName, having } from "./parts/index.js";
import { release } from "./parts/saucer.js";
import { raise } from "./parts/target.js";
import { pathPoint } from "./parts/path.js";

const GRAVITY = 9810;      // mm/s² before the slope
const ROLLING = 5 / 7;     // of the slope's pull a rolling ball feels: the rest goes into its spin
const ROLL_DRAG = 20;      // mm/s² a rolling ball loses to the playfield
const BALL_MASS = 0.08;    // kg
const SOFT = 2000;         // mm/s of impact at which a rubber gives back half its gentle bounce
const TOL = 0.05;          // mm: closer than this counts as touching
const MAX_HITS = 12;       // contacts handled in one sub-step before the rest is left to push-out
const STILL_LIMIT = 8;     // seconds a ball may lie still outside the plunger lane
const EASE_AFTER = 1;      // seconds a ball balanced on a post or a wall's end lies still before it is eased off
const EASE = 60;           // mm/s it is eased off with, downhill along what it lies on
const PULL_TIME = 0.3;     // seconds the plunger takes at least to be pulled all the way
const NUDGE = 260;         // mm/s a nudge gives every ball
const PLUNGE_SPREAD = 0.03;  // a launch is up to this much stronger or weaker than the pull asks
const SERVE_SPREAD = 1;      // mm a new ball may sit off the plunger's middle

// A small seeded generator (mulberry32): numbers from 0 to 1, the same ones for the same seed.
function random(seed) {
  let a = seed >>> 0;
  return () => {
    a = (a + 0x6d2b79f5) >>> 0;
    let t = Math.imul(a ^ (a >>> 15), a | 1);
    t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
}

function world(table, seed = 1) {
  const r = table.ball.radius;
  const w = {
    table, r, segs: [], circles: [], flippers: [],
    g: ROLLING * GRAVITY * Math.sin(table.slope * RAD),
    maxSpeed: table.maxSpeed,
    balls: [],
    time: 0,
    random: random(seed),
  };
  for (const part of having("build")) part.build(w, table[part.key]);
  for (const s of w.segs) bounds(s, r);
  for (const c of w.circles) {
    const R = c.radius + r;
    c.box = [c.x - R, c.y - R, c.x + R, c.y + R];
  }
  Object.defineProperty(w, "ball", { get() { return this.balls[0]; } });
  placePlunger(w);
  serve(w);
  w.balls[0].live = false;
  return w;
}

const newBall = (x, y, vx = 0, vy = 0) => ({ x, y, vx, vy, live: true, still: 0, eased: null, path: null, held: null, away: -1 });

function bounds(s, r) {
  const R = s.radius + r;
  s.box = [Math.min(s.ax, s.bx) - R, Math.min(s.ay, s.by) - R, Math.max(s.ax, s.bx) + R, Math.max(s.ay, s.by) + R];
}

function placePlunger(w) {
  const p = w.plunger, y = p.top + p.pull * p.stroke;
  p.seg = segment([p.x - p.width / 2, y], [p.x + p.width / 2, y], 2, 0, "plunger", 0);
  bounds(p.seg, w.r);
}

// One new ball resting on the plunger, the only one on the table.
function serve(w) {
  const p = w.plunger, first = w.balls[0] ?? newBall(0, 0);
  p.pull = 0;
  placePlunger(w);
  const x = p.x + (2 * w.random() - 1) * Math.min(SERVE_SPREAD, Math.max(0, p.width / 2 - w.r));
  Object.assign(first, newBall(x, p.top - 2 - w.r - TOL));
  w.balls = [first];
  for (const part of having("serve")) part.serve(w);
}

// Another ball: on the plunger, or fired up the plunger lane when `fire`; returns it.
function addBall(w, fire) {
  const p = w.plunger, b = newBall(p.x, p.top - 2 - w.r - TOL, 0, fire ? -0.85 * p.power * vary(w, PLUNGE_SPREAD) : 0);
  // Behind whatever already waits in the lane, never inside it.
  while (w.balls.some(o => o.live && Math.hypot(o.x - b.x, o.y - b.y) < 2 * w.r + TOL)) b.y -= 2 * w.r + TOL;
  w.balls.push(b);
  return b;
}

// Takes a drained ball off the table while others are left.
function remove(w, b) {
  if (w.balls.length > 1) w.balls = w.balls.filter(o => o !== b);
}

// A shove of the cabinet: every ball on the playfield moves a little.
function nudge(w, dx, dy) {
  for (const b of w.balls) if (b.live && !b.path && !b.held) { b.vx += dx * NUDGE; b.vy += dy * NUDGE; limit(w, b); }
}

// ---- time of impact -------------------------------------------------------------------------

// A moving point against a circle of radius R: the first touch within tau while approaching.
function circleHit(cx, cy, R, px, py, vx, vy, tau) {
  const dx = px - cx, dy = py - cy;
  const half = dx * vx + dy * vy;
  if (half >= 0) return null;
  const c = dx * dx + dy * dy - R * R;
  if (c <= 0) {
    const d = Math.hypot(dx, dy) || 1;
    return { t: 0, nx: dx / d, ny: dy / d };
  }
  const a = vx * vx + vy * vy, disc = half * half - a * c;
  if (disc < 0) return null;
  const t = (-half - Math.sqrt(disc)) / a;
  if (t > tau) return null;
  return { t, nx: (dx + vx * t) / R, ny: (dy + vy * t) / R };
}

// A moving point against a segment thickened to radius R (a capsule).
function segmentHit(s, R, px, py, vx, vy, tau) {
  const dx = px - s.ax, dy = py - s.ay;
  const dist = dx * s.nx + dy * s.ny, vn = vx * s.nx + vy * s.ny;
  const side = dist >= 0 ? 1 : -1;
  // A gate stops only a ball on its left as seen walking from its first point to its second.
  if (s.oneWay && side !== -1) return null;
  if (vn * side < 0) {
    const ad = dist * side;
    const t = ad <= R ? 0 : (ad - R) / -(vn * side);
    if (t <= tau) {
      const along = (dx + vx * t) * s.ux + (dy + vy * t) * s.uy;
      if (along >= 0 && along <= s.len) return { t, nx: s.nx * side, ny: s.ny * side };
    }
  }
  if (s.oneWay) return null;
  const a = circleHit(s.ax, s.ay, R, px, py, vx, vy, tau);
  const b = circleHit(s.bx, s.by, R, px, py, vx, vy, tau);
  return a && (!b || a.t <= b.t) ? a : b;
}

// Signed distance from a point to a flipper at an angle, with the outward normal: the flipper
// is the hull of a circle of radius `base` at the pivot and one of radius `tip` at its end.
function flipperDistance(f, angle, qx, qy) {
  const c = Math.cos(angle), s = Math.sin(angle);
  const rx = qx - f.px, ry = qy - f.py;
  const along = rx * c + ry * s, across = -rx * s + ry * c;
  const sign = across < 0 ? -1 : 1, x = Math.abs(across), y = along;
  const b = (f.base - f.tip) / f.len, a = Math.sqrt(1 - b * b);
  const k = -b * x + a * y;
  let d, nAlong, nAcross;
  if (k < 0) {
    const L = Math.hypot(x, y) || 1;
    d = L - f.base; nAlong = y / L; nAcross = x / L;
  } else if (k > a * f.len) {
    const yy = y - f.len, L = Math.hypot(x, yy) || 1;
    d = L - f.tip; nAlong = yy / L; nAcross = x / L;
  } else {
    d = x * a + y * b - f.base; nAlong = b; nAcross = a;
  }
  nAcross *= sign;
  return { d, nx: nAlong * c - nAcross * s, ny: nAlong * s + nAcross * c };
}

// Conservative advancement: the distance cannot shrink faster than the ball's speed plus the
// flipper's surface speed, so stepping by distance / that bound never skips a contact.
function flipperHit(f, b, r, tau) {
  const speed = Math.hypot(b.vx, b.vy);
  const rho = Math.hypot(b.x - f.px, b.y - f.py) + speed * tau;
  const bound = speed + Math.abs(f.omega) * rho + 1e-9;
  let t = 0;
  for (let i = 0; i < 64; i++) {
    const qx = b.x + b.vx * t, qy = b.y + b.vy * t;
    const g = flipperDistance(f, f.angle + f.omega * t, qx, qy);
    const d = g.d - r;
    let step = d / bound;
    if (d < TOL) {
      const cx = qx - g.nx * (r + d), cy = qy - g.ny * (r + d);
      const sx = -f.omega * (cy - f.py), sy = f.omega * (cx - f.px);
      if ((b.vx - sx) * g.nx + (b.vy - sy) * g.ny < 0) return { t, nx: g.nx, ny: g.ny, sx, sy, cx, cy };
      step = TOL / bound;
    }
    t += step;
    if (t > tau) return null;
  }
  return { t, none: true };  // not settled yet: advance only this far and look again
}

function overlaps(box, x0, y0, x1, y1) {
  return box[0] <= x1 && box[2] >= x0 && box[1] <= y1 && box[3] >= y0;
}

function earliest(w, b, tau) {
  const r = w.r;
  const ex = b.x + b.vx * tau, ey = b.y + b.vy * tau;
  const x0 = Math.min(b.x, ex), x1 = Math.max(b.x, ex), y0 = Math.min(b.y, ey), y1 = Math.max(b.y, ey);
  let best = null;
  const consider = (hit, shape) => {
    if (hit && (!best || hit.t < best.t)) { best = hit; hit.shape = shape; }
  };
  for (const s of w.segs)
    if (s.on && overlaps(s.box, x0, y0, x1, y1)) consider(segmentHit(s, s.radius + r, b.x, b.y, b.vx, b.vy, best ? best.t : tau), s);
  const p = w.plunger.seg;
  if (overlaps(p.box, x0, y0, x1, y1)) consider(segmentHit(p, p.radius + r, b.x, b.y, b.vx, b.vy, best ? best.t : tau), p);
  for (const c of w.circles)
    if (overlaps(c.box, x0, y0, x1, y1)) consider(circleHit(c.x, c.y, c.radius + r, b.x, b.y, b.vx, b.vy, best ? best.t : tau), c);
  for (const f of w.flippers) {
    const m = f.reach + Math.abs(f.omega) * f.reach * tau;
    if (x1 < f.px - m || x0 > f.px + m || y1 < f.py - m || y0 > f.py + m) continue;
    consider(flipperHit(f, b, r, best ? best.t : tau), f);
  }
  return best;
}

// ---- response ------------------------------------------------------------------------------

function respond(w, b, hit, events) {
  const shape = hit.shape, sx = hit.sx || 0, sy = hit.sy || 0;
  const { nx, ny } = hit;
  const rvx = b.vx - sx, rvy = b.vy - sy;
  const vn = rvx * nx + rvy * ny;
  if (vn >= 0) return;
  const e = -vn < RESTING ? 0 : shape.soft ? shape.bounce / (1 - vn / SOFT) : shape.bounce;
  // A turning bat is a body of its own: it gives the ball what its inertia at the point struck
  // can, and is slowed by as much.
  const arm = shape.inertia && !shape.rigid ? (hit.cx - shape.px) * ny - (hit.cy - shape.py) * nx : 0;
  const share = 1 / (1 + BALL_MASS * arm * arm / (shape.inertia || 1));
  const tx = rvx - vn * nx, ty = rvy - vn * ny, tl = Math.hypot(tx, ty);
  // Rubber grips the ball in a blow; a ball merely lying on it rolls.
  const grip = shape.soft && -vn < RESTING ? 0 : shape.friction;
  const keep = tl > 0 ? Math.max(0, 1 - grip * (1 + e) * -vn * share / tl) : 0;
  b.vx = tx * keep + sx + vn * nx - (1 + e) * vn * share * nx;
  b.vy = ty * keep + sy + vn * ny - (1 + e) * vn * share * ny;
  if (arm) {
    const turn = BALL_MASS * (1 + e) * vn * share * arm / shape.inertia;
    shape.omega += turn;
    shape.spin += turn;
  }
  const force = Math.min(1, -vn / 2500), struck = byName[shape.kind]?.struck;
  if (struck) struck(w, b, shape, { nx, ny, vn, force }, events);
  else if (-vn > 400) events.push({ type: "wall", force });
  limit(w, b);
}

function limit(w, b) {
  const v = Math.hypot(b.vx, b.vy);
  if (v > w.maxSpeed) { b.vx *= w.maxSpeed / v; b.vy *= w.maxSpeed / v; }
}

function advance(w, b, dt) {
  b.x += b.vx * dt; b.y += b.vy * dt;
  for (const f of w.flippers) f.angle += f.omega * dt;
}

// Numerical safety net: a ball found inside anything is set on its surface and stops moving into it.
function pushOut(w, b) {
  const r = w.r;
  const settle = (nx, ny, depth, sx, sy) => {
    b.x += nx * depth; b.y += ny * depth;
    const vn = (b.vx - sx) * nx + (b.vy - sy) * ny;
    if (vn < 0) { b.vx -= vn * nx; b.vy -= vn * ny; }
  };
  const box = [b.x, b.y, b.x, b.y];
  // A gate is a line with one side: the time of impact stops a ball on that side, and a ball
  // that has passed from the other has nothing to be pushed out of.
  for (const s of [...w.segs, w.plunger.seg]) {
    if (!s.on || s.oneWay || !overlaps(s.box, ...box)) continue;
    const dx = b.x - s.ax, dy = b.y - s.ay;
    const along = Math.max(0, Math.min(s.len, dx * s.ux + dy * s.uy));
    const cx = s.ax + s.ux * along, cy = s.ay + s.uy * along;
    let ox = b.x - cx, oy = b.y - cy;
    const d = Math.hypot(ox, oy), R = s.radius + r;
    if (d >= R - TOL) continue;
    if (d > 1e-9) { ox /= d; oy /= d; } else { ox = s.nx; oy = s.ny; }
    settle(ox, oy, R - d, 0, 0);
  }
  for (const c of w.circles) {
    let ox = b.x - c.x, oy = b.y - c.y;
    const d = Math.hypot(ox, oy), R = c.radius + r;
    if (d >= R - TOL) continue;
    if (d > 1e-9) { ox /= d; oy /= d; } else { ox = 0; oy = -1; }
    settle(ox, oy, R - d, 0, 0);
  }
  for (const f of w.flippers) {
    const g = flipperDistance(f, f.angle, b.x, b.y);
    if (g.d - r >= -TOL) continue;
    const cx = b.x - g.nx * g.d, cy = b.y - g.ny * g.d;
    settle(g.nx, g.ny, r - g.d, -f.omega * (cy - f.py), f.omega * (cx - f.px));
  }
}

function substep(w, b, h, events) {
  b.vy += w.g * h;
  const v = Math.hypot(b.vx, b.vy), drag = v > 0 ? Math.max(0, 1 - ROLL_DRAG * h / v) : 0;
  b.vx *= drag; b.vy *= drag;
  limit(w, b);
  let t = 0;
  for (let n = 0; t < h && n < MAX_HITS; n++) {
    const hit = earliest(w, b, h - t);
    if (!hit) { advance(w, b, h - t); t = h; break; }
    advance(w, b, hit.t);
    t += hit.t;
    if (!hit.none) respond(w, b, hit, events);
  }
  if (t < h) advance(w, b, h - t);
  pushOut(w, b);
}

// Two balls that meet trade the parts of their speeds along the line between them.
function collide(w, a, b) {
  const dx = b.x - a.x, dy = b.y - a.y, d = Math.hypot(dx, dy), R = 2 * w.r;
  if (d >= R) return;
  const nx = d > 1e-9 ? dx / d : 1, ny = d > 1e-9 ? dy / d : 0, push = (R - d) / 2;
  a.x -= nx * push; a.y -= ny * push; b.x += nx * push; b.y += ny * push;
  const vn = (b.vx - a.vx) * nx + (b.vy - a.vy) * ny;
  if (vn >= 0) return;
  const j = -(1 + 0.9) * vn / 2;
  a.vx -= j * nx; a.vy -= j * ny; b.vx += j * nx; b.vy += j * ny;
}

// A sub-step of the bat's turn: the coil (while held) or the spring speeds it up towards its up
// or rest angle, and it stops dead at either.
function drive(f, h) {
  const { dir, stroke } = f;
  const v = Math.max(-f.speed, Math.min(f.speed, f.spin * dir + (f.held ? f.coil : -f.spring) * h));
  const done = (f.angle - f.rest) * dir, travel = Math.max(-done, Math.min(stroke - done, v * h));
  f.from = f.angle;
  f.omega = (travel * dir) / h;
  f.spin = travel === v * h ? v * dir : 0;
  f.rigid = travel === 0;  // against a stop, the cabinet takes the blow
}

// Where the bat ends a sub-step, however the balls it met slowed it, never past a stop.
function settleFlipper(f, h) {
  const { dir, stroke } = f;
  const done = Math.max(0, Math.min(stroke, (f.from + f.omega * h - f.rest) * dir));
  if (done === 0 || done === stroke) f.spin = 0;
  f.angle = f.rest + done * dir;
}

function plunge(w, want, events) {
  const p = w.plunger;
  want = Math.max(0, Math.min(1, want));
  // A sudden drop of the pull lets go; a slow one eases the plunger back.
  if (want < p.pull - 0.2 || (want === 0 && p.pull > 0.02)) {
    const power = p.pull, headY = p.top + p.pull * p.stroke;
    p.pull = 0;
    for (const b of w.balls) {
      const gap = headY - 2 - (b.y + w.r);
      const touching = b.live && !b.held && !b.path && Math.abs(b.x - p.x) <= p.width / 2 && gap > -w.r && gap < w.r;
      if (!touching) continue;
      b.vy = Math.min(b.vy, -(0.08 + 0.92 * power) * p.power * vary(w, PLUNGE_SPREAD));
      b.y = Math.min(b.y, p.top - 2 - w.r - TOL);
      events.push({ type: "launch", force: power, ball: b });
    }
  } else {
    p.pull = Math.min(want, p.pull + TICK / PULL_TIME);
  }
  placePlunger(w);
}

function inLane(w, b) {
  const p = w.plunger;
  return Math.abs(b.x - p.x) <= p.width / 2 + w.r && b.y > p.top - 4 * w.r && b.y < p.top + p.stroke + w.r;
}

// Balls on the playfield: not riding a path, not held in a saucer.
const loose = b => b.live && !b.path && !b.held;

// One tick: input is { left, right, pull } with pull from 0 to 1. Returns what happened.
function step(w, input) {
  const events = [];
  w.time += TICK;
  let tipSpeed = 0;
  for (const f of w.flippers) {
    const held = !!input[f.side];
    // A press of a button is one flip, however many flippers it drives.
    if (held && !f.held && !events.some(e => e.type === "flip" && e.side === f.side)) events.push({ type: "flip", side: f.side });
    f.held = held;
    const most = Math.min(f.speed, Math.abs(f.spin) + Math.max(f.coil, f.spring) * TICK);
    tipSpeed = Math.max(tipSpeed, most * f.reach);
  }
  plunge(w, input.pull || 0, events);
  for (const part of having("tick")) part.tick(w);
  for (const b of w.balls) for (const part of having("carry")) part.carry(w, b, events);
  const fast = Math.max(0, ...w.balls.filter(loose).map(b => Math.hypot(b.vx, b.vy)));
  const n = Math.max(2, Math.min(48, Math.ceil((fast + tipSpeed) * TICK / (0.4 * w.r))));
  const h = TICK / n;
  for (let i = 0; i < n; i++) {
    for (const f of w.flippers) drive(f, h);
    const balls = w.balls.filter(loose);
    // Every ball sees the flippers where they are at the same moment of each sub-step.
    for (const b of balls) {
      for (const f of w.flippers) f.angle = f.from;
      substep(w, b, h, events);
      sense(w, b, events);
    }
    for (const f of w.flippers) settleFlipper(f, h);
    for (let a = 0; a < balls.length; a++)
      for (let c = a + 1; c < balls.length; c++) if (loose(balls[a]) && loose(balls[c])) collide(w, balls[a], balls[c]);
  }
  for (const f of w.flippers) f.omega = 0;

  for (const b of w.balls.filter(loose)) {
    // Rolling about the spot it was eased from is not moving: a ball in a true pocket is still rescued.
    if (b.eased && Math.hypot(b.x - b.eased.x, b.y - b.eased.y) > 2 * w.r) b.eased = null;
    const moving = (Math.hypot(b.vx, b.vy) > 15 && !b.eased) || w.flippers.some(f => f.held) || inLane(w, b);
    const was = b.still;
    b.still = moving ? 0 : b.still + TICK;
    if (was < EASE_AFTER && b.still >= EASE_AFTER) ease(w, b);
    if (b.still > STILL_LIMIT) { b.live = false; events.push({ type: "stuck", ball: b }); }
  }
  return events;
}

// A ball that friction holds balanced on a post or the rounded end of a wall rolls off downhill,
// as a real one would; a ball lying on a flipper is left where it is.
function ease(w, b) {
  if (w.flippers.some(f => flipperDistance(f, f.angle, b.x, b.y).d < w.r + 1)) return;
  let under = null;
  const touch = (cx, cy, R) => {
    const d = Math.hypot(b.x - cx, b.y - cy);
    if (d < 1e-9 || d > R + 0.5) return;
    const nx = (b.x - cx) / d, ny = (b.y - cy) / d;
    if (!under || ny < under.ny) under = { nx, ny };
  };
  for (const s of w.segs) {
    if (!s.on) continue;
    const along = Math.max(0, Math.min(s.len, (b.x - s.ax) * s.ux + (b.y - s.ay) * s.uy));
    touch(s.ax + s.ux * along, s.ay + s.uy * along, s.radius + w.r);
  }
  for (const c of w.circles) touch(c.x, c.y, c.radius + w.r);
  if (!under || under.ny >= 0) return;
  const side = under.nx > 0 || (under.nx === 0 && w.random() < 0.5) ? 1 : -1;
  b.vx = -under.ny * EASE * side; b.vy = under.nx * EASE * side;
  b.eased = { x: b.x, y: b.y };
}

// Sensors, paths and the drain, after each sub-step of a ball.
function sense(w, b, events) {
  const t = w.table;
  // A ball held or carried off the playfield is no longer there for the rest.
  for (const part of having("sense")) {
    part.sense(w, b, events);
    if (b.held || b.path) return;
  }
  // Whatever way a ball finds out of the cabinet, it is lost there and never drawn beyond it.
  const out = b.x - w.r < 0 || b.x + w.r > t.size[0] || b.y - w.r < 0 || b.y + w.r > t.size[1];
  if (b.y - w.r > t.drain.y || out) {
    b.live = false;
    events.push({ type: "drain", ball: b });
  }
}

export { TICK, random, world, newBall, serve, addBall, remove, release, nudge, step, raise, flipperDistance, pathPoint };
