// Random balls thrown at each shipped table and at the largest table the check accepts, each
// followed for a quarter second while the flippers flap at random: how many crossed a wall's
// line, left the table by a side or the top, or were left sunk into a part by more than half a millimetre.
// Run: node bench/tunnel.js [balls per table, 1000000 by default]
import * as schema from "../web/js/schema.js";
import * as physics from "../web/js/physics.js";
import { shipped } from "../web/tables/shipped.js";
import { largest } from "./largest.js";
import { sunk } from "./sunk.js";

const TICKS = 30;
const SINK = 0.5;  // mm
const GRID = 10;   // mm between the spots balls start from

// Whether the moves p→q and the wall a→b cross, each strictly between its ends.
function crosses(px, py, qx, qy, s) {
  const side = (x, y, ax, ay, bx, by) => Math.sign((bx - ax) * (y - ay) - (by - ay) * (x - ax));
  return side(px, py, s.ax, s.ay, s.bx, s.by) * side(qx, qy, s.ax, s.ay, s.bx, s.by) < 0 &&
         side(s.ax, s.ay, px, py, qx, qy) * side(s.bx, s.by, px, py, qx, qy) < 0;
}

// The spots of a grid a ball can reach from the plunger without passing through anything: the
// playfield, not the space behind its walls.
function playfield(w, table) {
  const cols = Math.ceil(table.size[0] / GRID), rows = Math.ceil(table.size[1] / GRID);
  const clear = (i, j) => sunk(w, { x: (i + 0.5) * GRID, y: (j + 0.5) * GRID }) < 0;
  const start = [Math.floor(w.ball.x / GRID), Math.floor(w.ball.y / GRID)], seen = new Set([start.join()]), open = [start], spots = [];
  while (open.length) {
    const [i, j] = open.pop();
    spots.push([(i + 0.5) * GRID, (j + 0.5) * GRID]);
    for (const [a, b] of [[i + 1, j], [i - 1, j], [i, j + 1], [i, j - 1]])
      if (a >= 0 && b >= 0 && a < cols && b < rows && !seen.has(`${a},${b}`) && clear(a, b)) { seen.add(`${a},${b}`); open.push([a, b]); }
  }
  return spots;
}

function throwBalls(table, count) {
  const tally = { balls: 0, crossings: 0, escapes: 0, sunk: 0 }, random = physics.random(7);
  const w = physics.world(table, 1), spots = playfield(w, table);
  while (tally.balls < count) {
    physics.serve(w);
    const b = w.ball, speed = random() * table.maxSpeed, a = random() * 2 * Math.PI, [x, y] = spots[Math.floor(random() * spots.length)];
    Object.assign(b, { x: x + (random() - 0.5) * GRID, y: y + (random() - 0.5) * GRID, vx: Math.cos(a) * speed, vy: Math.sin(a) * speed });
    if (sunk(w, b) > -1) continue;  // only balls that start clear of everything
    tally.balls++;
    for (let t = 0; t < TICKS && b.live; t++) {
      const px = b.x, py = b.y, free = !b.path && !b.held;
      physics.step(w, { left: random() < 0.5, right: random() < 0.5 });
      if (!free || b.path || b.held) continue;
      if (w.segs.some(s => s.on && !s.oneWay && crosses(px, py, b.x, b.y, s))) { tally.crossings++; break; }
      // Out through the bottom edge is a drain; through any other, an escape.
      if (!b.live && (b.x < 0 || b.y < 0 || b.x > table.size[0])) { tally.escapes++; break; }
      if (b.live && sunk(w, b) > SINK) { tally.sunk++; break; }
    }
  }
  return tally;
}

const count = Number(process.argv[2] ?? 1000000);
console.log("table".padEnd(24), "balls".padStart(9), "crossings", "escapes", "sunk > 0.5 mm");
for (const [t, n] of [...shipped.map(raw => [schema.load(JSON.stringify(raw)).table, count]), [largest(), Math.ceil(count / 100)]]) {
  const r = throwBalls(t, n);
  console.log(t.name.padEnd(24), String(r.balls).padStart(9), String(r.crossings).padStart(9), String(r.escapes).padStart(7), String(r.sunk).padStart(13));
}
