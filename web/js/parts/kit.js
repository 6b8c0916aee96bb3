// What parts build the physics world from: the tick, segments, the seeded kick and the tests a
// sensor makes of a ball. Only plain arithmetic, so the same seed always gives the same game.
const TICK = 1 / 120;
const RAD = Math.PI / 180;
const RESTING = 60;          // mm/s: slower impacts do not bounce, nor count as a hit
const KICK_SPREAD = 0.05;    // a kick is up to this much stronger or weaker than its power
const AIM_SPREAD = 2.5;      // degrees a kick may leave off its angle

// A factor from 1 - spread to 1 + spread.
const vary = (w, spread) => 1 + (2 * w.random() - 1) * spread;

// A kick along `angle` (radians) at `power`, each a little off.
function kick(w, b, angle, power) {
  const a = angle + (2 * w.random() - 1) * AIM_SPREAD * RAD, v = power * vary(w, KICK_SPREAD);
  b.vx = Math.cos(a) * v; b.vy = Math.sin(a) * v;
}

function segment(a, b, radius, bounce, kind, index) {
  const dx = b[0] - a[0], dy = b[1] - a[1], len = Math.hypot(dx, dy);
  const ux = dx / len, uy = dy / len;
  return { ax: a[0], ay: a[1], bx: b[0], by: b[1], ux, uy, nx: -uy, ny: ux, len,
           radius, bounce, friction: 0.1, kind, index, on: true, oneWay: false };
}

// Whether the ball's centre lies within the segment's span, and on which side.
function across(s, b) {
  const dx = b.x - s.ax, dy = b.y - s.ay, along = dx * s.ux + dy * s.uy;
  return along < 0 || along > s.len ? 0 : dx * s.nx + dy * s.ny >= 0 ? 1 : -1;
}

const near = (b, o) => Math.hypot(b.x - o.x, b.y - o.y) < o.radius;

// A round sensor at an item's place.
const sensor = o => ({ x: o.at[0], y: o.at[1], radius: o.radius, inside: new Set() });

// Calls `then` for each sensor of `list` the ball has just come into.
function enter(list, b, then) {
  list.forEach((o, i) => {
    const inside = near(b, o);
    if (inside && !o.inside.has(b)) then(o, i);
    if (inside) o.inside.add(b); else o.inside.delete(b);
  });
}

export { TICK, RAD, RESTING, vary, kick, segment, across, near, sensor, enter };
