// Slingshots: triangles whose face kicks the ball away from the third corner.
import { fail, number, points, distinct } from "./check.js";
import { segment } from "./kit.js";
import { each, handles } from "./edit.js";
import { around, shadow, tone, rgba } from "./paint.js";

// The plastic over a slingshot: its triangle drawn in towards its middle.
const plastic = ([p, q, o], k) => {
  const c = [(p[0] + q[0] + o[0]) / 3, (p[1] + q[1] + o[1]) / 3];
  return [p, q, o].map(([x, y]) => [c[0] + (x - c[0]) * k, c[1] + (y - c[1]) * k]);
};
const trace = (ctx, pts) => { ctx.moveTo(...pts[0]); for (const pt of pts.slice(1)) ctx.lineTo(...pt); ctx.closePath(); };

export default {
  name: "sling", key: "slings", since: 1, flashes: true, nouns: ["slingshot", "slingshots"],
  fields(o, p, { size }) {
    const pts = points(o.points, `${p}.points`, size, 3);
    if (pts.length !== 3) fail(`${p}.points`, "a slingshot is a triangle of exactly 3 points");
    distinct(pts[0], pts[1], `${p}.points`);
    return { points: pts, kick: number(o.kick, `${p}.kick`, { min: 0, max: 5000, def: 900 }),
             score: Math.round(number(o.score, `${p}.score`, { min: 0, max: 1e6, def: 10 })) };
  },

  build(w, slings) {
    slings.forEach((s, i) => {
      const [p, q, o] = s.points;
      const face = segment(p, q, 3, 0.6, "sling", i);
      // The kick pushes away from the triangle, whichever way its points were listed.
      const side = (o[0] - p[0]) * face.nx + (o[1] - p[1]) * face.ny;
      face.kick = s.kick; face.out = side > 0 ? -1 : 1;
      w.segs.push(face);
      for (const [a, b] of [[q, o], [o, p]])
        if (a[0] !== b[0] || a[1] !== b[1]) w.segs.push(segment(a, b, 3, 0.4, "wall", -1));
    });
  },

  struck(w, b, shape, { nx, ny, vn, force }, events) {
    if (-vn > 40 && nx * shape.nx * shape.out + ny * shape.ny * shape.out > 0.5) {
      b.vx += nx * shape.kick; b.vy += ny * shape.kick;
      events.push({ type: "sling", index: shape.index, force: Math.min(1, force + 0.3) });
    }
  },

  score(g, e, more) { g.award(g.table.slings[e.index].score, e); g.goal("sling", more); g.skillOff(); },

  outline: t => t.slings.flatMap(({ points: [p, q, o] }) => [[p, q, 3], [q, o, 3], [o, p, 3]]),

  still(r, t) {
    for (const s of t.slings) shadow(r.ctx, 14, () => trace(r.ctx, s.points));
  },

  // The rubber round the triangle, the plastic over it, lit from under when the sling kicks.
  draw(r, game, put) {
    const t = game.table, col = t.colors;
    game.table.slings.forEach((s, i) => {
      const [p, q, o] = s.points, on = r.struck("sling", i);
      put(6, `sling${i}`, on, around(s.points, 10), () => {
        const ctx = r.ctx;
        ctx.beginPath();
        trace(ctx, s.points);
        ctx.fillStyle = tone(col.playfield, -0.4);
        ctx.fill();
        ctx.lineWidth = 4;
        ctx.strokeStyle = "#1c1c22";
        ctx.stroke();
        const inner = plastic(s.points, 0.78);
        ctx.beginPath();
        trace(ctx, inner);
        const g = ctx.createLinearGradient(...inner[0], ...inner[2]);
        g.addColorStop(0, rgba(t.art.plastics, on ? 0.95 : 0.8));
        g.addColorStop(1, tone(t.art.plastics, on ? 0.3 : -0.35, on ? 0.95 : 0.8));
        ctx.fillStyle = g;
        ctx.fill();
        ctx.lineWidth = 1.5;
        ctx.strokeStyle = tone(t.art.plastics, 0.6, 0.9);
        ctx.stroke();
        // The rubber kicks out from the side a-b, away from the third corner, and springs back.
        const mid = [(p[0] + q[0]) / 2, (p[1] + q[1]) / 2], away = Math.hypot(mid[0] - o[0], mid[1] - o[1]) || 1;
        const push = 6 * on, bulge = [mid[0] + (mid[0] - o[0]) / away * push, mid[1] + (mid[1] - o[1]) / away * push];
        ctx.beginPath();
        ctx.moveTo(...p); ctx.lineTo(...bulge); ctx.lineTo(...q);
        ctx.lineWidth = on ? 7 : 5;
        ctx.strokeStyle = on ? "#ffffff" : col.slings;
        ctx.stroke();
      });
    });
  },

  sound(s, e, t, force) { s.tone("sawtooth", 300, 90, 0.1, 0.18 + 0.2 * force); s.hiss(1200, 1, 0.06, 0.4); },

  // The rumble is stronger on the side of the cabinet the slingshot is on.
  feel(e, t) {
    const left = t.slings[e.index].points[0][0] < t.size[0] / 2, f = 0.2 + 0.6 * e.force;
    return [left ? f : f / 3, left ? f / 3 : f, 60];
  },

  editor: {
    make: ([x, y]) => ({ points: [[x - 20, y - 50], [x - 20, y + 30], [x + 25, y + 45]] }),
    handles: handles(each("points")),
    props: [{ name: "kick", type: "number", min: 0, max: 5000, def: 900 }, { name: "score", type: "score", def: 10 }],
  },
};
