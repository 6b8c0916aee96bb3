import * as physics from "../web/js/physics.js";

// How far a ball is sunk into the deepest fixed part or flipper, in mm.
function sunk(w, b) {
  let most = -Infinity;
  for (const s of w.segs) {
    if (!s.on || s.oneWay) continue;
    const along = Math.max(0, Math.min(s.len, (b.x - s.ax) * s.ux + (b.y - s.ay) * s.uy));
    most = Math.max(most, s.radius + w.r - Math.hypot(b.x - s.ax - s.ux * along, b.y - s.ay - s.uy * along));
  }
  for (const c of w.circles) most = Math.max(most, c.radius + w.r - Math.hypot(b.x - c.x, b.y - c.y));
  for (const f of w.flippers) most = Math.max(most, w.r - physics.flipperDistance(f, f.angle, b.x, b.y).d);
  return most;
}

export { sunk };
