// Ramps and orbits: a ball fast enough through the mouth rides the path to its end and comes out
// there; a slower one rolls back. They score in combos, and the jackpot during multiball.
import { fail, point, points, distinct, choice, score, number } from "./check.js";
import { TICK, segment, across } from "./kit.js";
import { at, each, handles } from "./edit.js";
import { around, rail, shadow, tone, rgba, glass } from "./paint.js";
import { n, cap, middle, names } from "./words.js";

// A path's mouth, and the polyline from the mouth's middle through its points with the
// distance travelled at each point.
function pathOf(p) {
  const mouth = segment(p.mouth[0], p.mouth[1], 0, 0, "path", 0);
  const line = [[(p.mouth[0][0] + p.mouth[1][0]) / 2, (p.mouth[0][1] + p.mouth[1][1]) / 2], ...p.points];
  const at = [0];
  for (let i = 1; i < line.length; i++) at.push(at[i - 1] + Math.hypot(line[i][0] - line[i - 1][0], line[i][1] - line[i - 1][1]));
  const n = line.length, ex = line[n - 1][0] - line[n - 2][0], ey = line[n - 1][1] - line[n - 2][1], el = Math.hypot(ex, ey) || 1;
  return { mouth, line, at, length: at[n - 1], minSpeed: p.minSpeed, exit: p.exitSpeed, ux: ex / el, uy: ey / el };
}

// Where a ball riding a path is, `s` millimetres along it.
function pathPoint(p, s) {
  let i = 1;
  while (i < p.at.length - 1 && p.at[i] < s) i++;
  const a = p.line[i - 1], b = p.line[i], span = p.at[i] - p.at[i - 1] || 1, f = Math.max(0, Math.min(1, (s - p.at[i - 1]) / span));
  return [a[0] + (b[0] - a[0]) * f, a[1] + (b[1] - a[1]) * f];
}

// A ball on a path moves along it at its own speed and comes out at its end.
function ride(w, b, events) {
  const p = w.paths[b.path.index];
  b.path.s += b.path.speed * TICK;
  if (b.path.s < p.length) {
    [b.x, b.y] = pathPoint(p, b.path.s);
    return;
  }
  [b.x, b.y] = p.line.at(-1);
  b.vx = p.ux * p.exit; b.vy = p.uy * p.exit;
  events.push({ type: "path", index: b.path.index, ball: b });
  b.path = null;
}

// A ball enters through the mouth's left side, seen walking from its first end to its second.
function mouth(w, b, p, i, events) {
  const m = p.mouth, side = across(m, b);
  if (side !== 1 || b.path) return;
  const dx = b.x - m.ax, dy = b.y - m.ay;
  if (dx * m.nx + dy * m.ny > w.r) return;
  const vn = b.vx * m.nx + b.vy * m.ny, speed = Math.hypot(b.vx, b.vy);
  if (vn >= 0) return;
  if (speed < p.minSpeed) {  // too slow to make it up: it rolls back out
    b.vx -= 1.6 * vn * m.nx; b.vy -= 1.6 * vn * m.ny;
    return;
  }
  b.path = { index: i, s: 0, speed: Math.max(900, speed * 0.8) };
  events.push({ type: "enter", index: i, ball: b });
}

const lineOf = p => [[(p.mouth[0][0] + p.mouth[1][0]) / 2, (p.mouth[0][1] + p.mouth[1][1]) / 2], ...p.points];
const width = t => 2 * t.ball.radius + 10;

// The polyline moved `d` to its left, corner by corner.
function offset(line, d) {
  return line.map((q, k) => {
    const a = line[Math.max(0, k - 1)], b = line[Math.min(line.length - 1, k + 1)];
    const len = Math.hypot(b[0] - a[0], b[1] - a[1]) || 1;
    return [q[0] + (b[1] - a[1]) / len * d, q[1] - (b[0] - a[0]) / len * d];
  });
}

// Ramps and orbits: a lane as wide as a ball along the path between two metal rails, and the
// line of its mouth. A ramp is clear plastic lifted off the playfield; an orbit is painted on it.
function lane(r, t, p, i) {
  const ctx = r.ctx, col = t.colors, line = lineOf(p), w = width(t), lit = r.lit("path", i);
  ctx.beginPath();
  line.forEach(([x, y], k) => (k ? ctx.lineTo(x, y) : ctx.moveTo(x, y)));
  ctx.lineWidth = w;
  ctx.strokeStyle = lit ? rgba("#ffffff", 0.5) : p.kind === "ramp" ? rgba(col.ramps, 0.3) : tone(col.playfield, -0.3, 0.8);
  ctx.stroke();
  for (const side of [-1, 1]) rail(ctx, offset(line, side * w / 2), 2.5, p.kind === "ramp" ? col.ramps : t.art.rails, p.kind === "ramp" ? 10 : 3);
  r.line(p.mouth[0], p.mouth[1], 4, tone(col.ramps, -0.2));
}

// The lamps of a ramp or orbit: three chevrons before its mouth, pointing in; `k` of them out
// from the mouth gives the place of the last.
function arrow(p, k) {
  const [a, b] = p.mouth, mid = [(a[0] + b[0]) / 2, (a[1] + b[1]) / 2];
  const len = Math.hypot(b[0] - a[0], b[1] - a[1]) || 1, nn = [-(b[1] - a[1]) / len, (b[0] - a[0]) / len];
  const out = [];
  for (let i = 1; i <= k; i++) out.push([mid[0] + nn[0] * (10 + 17 * i), mid[1] + nn[1] * (10 + 17 * i)]);
  return out;
}

// Chevron inserts pointing into the mouth, under glass.
function arrows(ctx, p, levels, color) {
  const at = arrow(p, 3), [a, b] = p.mouth;
  const len = Math.hypot(b[0] - a[0], b[1] - a[1]) || 1, u = [(b[0] - a[0]) / len, (b[1] - a[1]) / len], nn = [-u[1], u[0]];
  const pt = (x, y, s, n) => ctx.lineTo(x + u[0] * s + nn[0] * n, y + u[1] * s + nn[1] * n);
  // The nearest chevron is the last to light, so the chase runs into the mouth.
  at.forEach(([x, y], i) => {
    const on = levels[2 - i];
    ctx.beginPath();
    pt(x, y, 11, 6); pt(x, y, 0, -7); pt(x, y, -11, 6); pt(x, y, -11, 1); pt(x, y, 0, -2); pt(x, y, 11, 1);
    ctx.closePath();
    ctx.fillStyle = tone(color, on > 0 ? -0.5 + 0.8 * on : -0.5);
    ctx.fill();
    ctx.lineWidth = 1;
    ctx.strokeStyle = "rgba(0, 0, 0, 0.55)";
    ctx.stroke();
    glass(ctx, x, y - 1, 9);
  });
}

const KINDS = ["ramp", "orbit"];
const DEPTH = { orbit: 0, arrow: 2, ramp: 14 };  // an orbit lies on the playfield; a ramp above the balls on it

export default {
  name: "path", key: "paths", since: 2, flashes: true, nouns: ["ramp or orbit", "ramps and orbits"], rank: 0,
  shots: KINDS,
  fields(o, p, { size, maxSpeed }) {
    const P = (v, q) => point(v, q, size), speed = (v, q, def) => number(v, q, { min: 0, max: maxSpeed, def });
    if (!Array.isArray(o.mouth) || o.mouth.length !== 2) fail(`${p}.mouth`, "expected two points [[x, y], [x, y]]");
    const m = [P(o.mouth[0], `${p}.mouth[0]`), P(o.mouth[1], `${p}.mouth[1]`)];
    distinct(m[0], m[1], `${p}.mouth`);
    return { kind: choice(o.kind, `${p}.kind`, KINDS), mouth: m, points: points(o.points, `${p}.points`, size, 1),
             minSpeed: speed(o.minSpeed, `${p}.minSpeed`, 1200), exitSpeed: speed(o.exitSpeed, `${p}.exitSpeed`, 1500),
             score: score(o.score, `${p}.score`, 2000) };
  },

  build(w, paths) { w.paths = paths.map(pathOf); },
  carry(w, b, events) { if (b.path) ride(w, b, events); },
  sense(w, b, events) { w.paths.forEach((p, i) => mouth(w, b, p, i, events)); },

  score(g, e, more) {
    const p = g.table.paths[e.index], combo = g.combo;
    combo.count = combo.left > 0 ? combo.count + 1 : 1;
    combo.left = g.rules.combo;
    g.award(p.score * combo.count, e);
    g.bonus += g.rules.bonus.path;
    if (combo.count > 1) more.push({ type: "combo", count: combo.count });
    g.goal("path", more);
    g.skillOff();
    if (g.multiball) g.jackpotShot(more);
    g.paths++;
    if (g.paths === g.rules.extraBallAt) {
      if (g.table.saucers.length) { g.extraLit = true; more.push({ type: "extraLit" }); }
      else { g.extra++; more.push({ type: "extraBall" }); }
    }
  },

  shot: (t, i) => t.paths[i].kind,

  lamp(i, game) {
    if (game.tilted) return "off";
    if (game.multiball || game.modeGoal?.() === "path") return "chase";
    return game.combo?.left > 0 && game.combo.count > 0 ? "flash" : "off";
  },

  // A ramp covers its whole lane; an orbit is painted on the playfield, and only its rails stand.
  outline: t => t.paths.flatMap(p => {
    const line = lineOf(p), segs = (pts, r) => pts.slice(1).map((b, k) => [pts[k], b, r]);
    const lane = p.kind === "ramp" ? segs(line, width(t) / 2 + 2) : [-1, 1].flatMap(side => segs(offset(line, side * width(t) / 2), 2.5));
    return [...lane, [...p.mouth, 3], ...arrow(p, 3).map(q => [q, q, 12])];
  }),

  // Under a ramp, its shadow on the playfield.
  still(r, t) {
    const ctx = r.ctx;
    for (const p of t.paths.filter(q => q.kind === "ramp")) {
      shadow(ctx, 16, () => {
        const line = lineOf(p), left = offset(line, width(t) / 2), right = offset(line, -width(t) / 2).reverse();
        [...left, ...right].forEach(([x, y], k) => (k ? ctx.lineTo(x, y) : ctx.moveTo(x, y)));
        ctx.closePath();
      });
    }
  },

  draw(r, game, put) {
    const t = game.table;
    t.paths.forEach((p, i) => {
      const box = around([...p.mouth, ...p.points], t.ball.radius + 9), lit = r.lit("path", i);
      put(DEPTH[p.kind], `path${i}`, lit, box, () => r.sprite(`path${i} ${lit}`, box, () => lane(r, t, p, i)));
      const levels = [0, 1, 2].map(k => r.lamp("path", i, p.mouth[0], game, k));
      put(DEPTH.arrow, `arrow${i}`, levels.join(" "), around(arrow(p, 3), 17), () => arrows(r.ctx, p, levels, t.colors.lights));
    });
  },

  // A ball riding a ramp is drawn above the playfield.
  raises: (t, b) => !!b.path && t.paths[b.path.index].kind === "ramp",

  // A ramp sweeps up with a saw's buzz; an orbit whirls round with a sine's.
  sound(s, e, t) {
    if (t?.paths[e.index]?.kind === "orbit") { s.tone("sine", 420, 1100, 0.3, 0.25); s.tone("sine", 1100, 700, 0.25, 0.18, 0.28); }
    else { s.tone("sawtooth", 220, 1300, 0.38, 0.14); s.notes([784, 988], 0.07, 0.18, "triangle"); }
  },

  card(t, rules, { lockAt }) {
    const named = names(t, t.paths, p => middle(p.mouth), p => p.kind);
    return t.paths.map((p, i) => {
      const does = [`${n(p.score)}, more in a combo within ${n(rules.combo)} s`];
      if (lockAt >= 0) does.push("the jackpot during multiball");
      return `${cap(named[i])}: ${does.join("; ")}`;
    });
  },

  editor: {
    make: ([x, y]) => ({ mouth: [[x - 25, y], [x + 25, y]], points: [[x, y - 120], [x, y - 240]] }),
    handles: handles(item => [0, 1].map(k => at(`mouth[${k}]`, o => o.mouth[k], (o, q) => { o.mouth[k] = q; return o; })(item)), each("points")),
    props: [{ name: "kind", type: "choice", options: KINDS },
            { name: "minSpeed", type: "number", min: 0, max: (o, t) => t.maxSpeed, def: 1200 },
            { name: "exitSpeed", type: "number", min: 0, max: (o, t) => t.maxSpeed, def: 1500 }, { name: "score", type: "score", def: 2000 }],
  },
};

export { pathPoint };
