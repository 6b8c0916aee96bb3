// The flipper skills a player of real machines uses, played over the page's own physics: each
// move is set up on a table's lower flippers and tells whether it came off.
import * as physics from "../../web/js/physics.js";

const SECOND = 120;         // ticks
const CAUGHT_RISE = 30;     // mm a caught ball may hop off the flipper's face
const REST_SPEED = 40;      // mm/s: slower is lying still

// The lowest flipper of a side: the one a player holds the ball on.
const lower = (w, side) => w.flippers.filter(f => f.side === side).reduce((a, b) => (b.py > a.py ? b : a));
const other = side => (side === "left" ? "right" : "left");
const gap = (w, f) => physics.flipperDistance(f, f.angle, w.ball.x, w.ball.y).d - w.r;
const speed = b => Math.hypot(b.vx, b.vy);
const resting = (w, f) => w.ball.live && gap(w, f) < 1.5 && speed(w.ball) < REST_SPEED;

function fresh(table) {
  const w = physics.world(table, 1);
  physics.serve(w);
  return w;
}

// A ball cradled on the raised flipper of `side`, or null when the table has no cradle there.
function cradle(table, side = "left") {
  const w = fresh(table), f = lower(w, side);
  const at = 0.6 * f.len;
  Object.assign(w.ball, { x: f.px + Math.cos(f.up) * at, y: f.py + Math.sin(f.up) * at - f.base - w.r - 8, vx: 0, vy: 0 });
  for (let t = 0, still = 0; t < 4 * SECOND; t++) {
    physics.step(w, { [side]: true });
    still = resting(w, f) ? still + 1 : 0;
    if (still > SECOND / 2) return w;
  }
  return null;
}

// A ball rolling down the inlane at `mmps` onto the lowered flipper of `side`: along the top
// of the guide wall that ends nearest the flipper's pivot, 60 mm before its end.
function fed(table, side, mmps) {
  const w = fresh(table), f = lower(w, side);
  const ends = w.segs.filter(s => s.kind === "wall").flatMap(s => [{ s, x: s.bx, y: s.by, dir: 1 }, { s, x: s.ax, y: s.ay, dir: -1 }]);
  const end = ends.reduce((a, b) => (Math.hypot(b.x - f.px, b.y - f.py) < Math.hypot(a.x - f.px, a.y - f.py) ? b : a));
  const ux = end.s.ux * end.dir, uy = end.s.uy * end.dir, up = end.s.ny < 0 ? 1 : -1;
  const lift = end.s.radius + w.r + 0.3, back = Math.min(60, end.s.len);
  Object.assign(w.ball, { x: end.x - ux * back + end.s.nx * up * lift, y: end.y - uy * back + end.s.ny * up * lift,
                          vx: ux * mmps, vy: uy * mmps });
  return w;
}

// Plays `press(tick)` (whether the flipper of `side` is held) on `w` for `ticks`; the other
// flipper is raised as the ball comes near it when `pass`. Returns the ticks of first contact
// with each flipper and the highest hop off `side`'s flipper after the ball met it.
function play(w, side, press, ticks, pass = false) {
  const f = lower(w, side), g = lower(w, other(side));
  const seen = { touched: -1, rise: 0 };
  let raise = false;
  for (let t = 0; t < ticks && w.ball.live; t++) {
    raise ||= pass && t > 0 && gap(w, g) < 40;
    physics.step(w, { [side]: press(t), [other(side)]: raise });
    const d = gap(w, f);
    if (seen.touched < 0 && d < 1) seen.touched = t;
    if (seen.touched >= 0) seen.rise = Math.max(seen.rise, d);
  }
  return seen;
}

// The tick a ball fed at `mmps` first meets the flipper, lowered or held up.
function contact(table, side, mmps, held) {
  return play(fed(table, side, mmps), side, () => held, SECOND).touched;
}

const caught = (w, f, seen) => seen.touched >= 0 && seen.rise <= CAUGHT_RISE && resting(w, f) && f.held;

// Flipping `offset` ticks after the fed ball would meet the lowered flipper, and holding.
function liveCatch(table, offset, { side = "left", mmps = 1400 } = {}) {
  const at = contact(table, side, mmps, false) + offset, w = fed(table, side, mmps);
  const seen = play(w, side, t => t >= at, 3 * SECOND);
  return caught(w, lower(w, side), seen);
}

// Holding the flipper up into a fed ball; dropping it `drop` ticks from the contact and raising
// it again `again` ticks later.
function heldUp(table, { side = "left", mmps = 2000, drop = null, again = 0 } = {}) {
  const at = contact(table, side, mmps, true), w = fed(table, side, mmps);
  const down = t => drop !== null && t >= at + drop && t < at + drop + again;
  const seen = play(w, side, t => !down(t), 3 * SECOND);
  return caught(w, lower(w, side), seen);
}

// From a cradle on `side`: the flipper dropped, then `wait` ticks later pressed for `hold`
// ticks; whether the ball ends cradled on the other flipper.
function pass(table, wait, hold, side = "left") {
  const w = cradle(table, side);
  if (!w) return false;
  play(w, side, t => t >= wait && t < wait + hold, 4 * SECOND, true);
  return resting(w, lower(w, other(side))) && lower(w, other(side)).held;
}

// From a cradle: dropped, flipped `wait` ticks later; the fastest the ball went in the next
// quarter second, in mm/s.
function shot(table, wait, side = "left") {
  const w = cradle(table, side);
  if (!w) return 0;
  let most = 0;
  for (let t = 0; t < wait + SECOND / 4 && w.ball.live; t++) {
    physics.step(w, { [side]: t >= wait });
    if (t >= wait) most = Math.max(most, speed(w.ball));
  }
  return most;
}

// Whether the cradled ball still lies on the held flipper after `seconds`.
function holds(table, seconds, side = "left") {
  const w = cradle(table, side);
  if (!w) return false;
  for (let t = 0; t < seconds * SECOND && w.ball.live; t++) physics.step(w, { [side]: true });
  return resting(w, lower(w, side));
}

// The longest run of consecutive true results, in ticks.
function longest(results) {
  let run = 0, best = 0;
  for (const r of results) { run = r ? run + 1 : 0; best = Math.max(best, run); }
  return best;
}

export { SECOND, liveCatch, heldUp, pass, shot, holds, longest };
