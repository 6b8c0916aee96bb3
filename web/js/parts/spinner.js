// Spinners: flaps across a lane that a ball sets turning, scoring for every turn.
import { point, score, distinct } from "./check.js";
import { TICK, segment, across } from "./kit.js";
import { field, handles } from "./edit.js";
import { around } from "./paint.js";
import { n } from "./words.js";

// How far a spinner shows its face, in steps too small to see, so that one slowing down to
// rest stops asking for frames long before its angle stops changing.
const open = s => Math.round(Math.abs(Math.cos(s.angle)) * 32) / 32;

export default {
  name: "spinner", key: "spinners", since: 2, nouns: ["spinner", "spinners"], rank: 5,
  fields(o, p, { size }) {
    const from = point(o.from, `${p}.from`, size), to = point(o.to, `${p}.to`, size);
    distinct(from, to, p);
    return { from, to, score: score(o.score, `${p}.score`, 100) };
  },

  build(w, spinners) {
    w.spinners = spinners.map(k => ({ ...segment(k.from, k.to, 0, 0, "spinner", 0), side: new Map(), spin: 0, angle: 0 }));
  },
  serve(w) { for (const s of w.spinners) s.side.clear(); },
  tick(w) { for (const s of w.spinners) { s.angle += s.spin * TICK; s.spin *= 0.985; } },
  sense(w, b, events) {
    w.spinners.forEach((o, i) => {
      const side = across(o, b), was = o.side.get(b) ?? 0;
      if (side) o.side.set(b, side); else o.side.delete(b);
      if (!side || !was || side === was) return;
      const speed = Math.hypot(b.vx, b.vy);
      o.spin = speed / 20;
      events.push({ type: "spinner", index: i, spins: Math.max(1, Math.round(speed / 500)), ball: b });
    });
  },

  score(g, e, more) {
    g.award(g.table.spinners[e.index].score * e.spins, e);
    g.bonus += g.rules.bonus.spinner * e.spins;
    g.goal("spinner", more);
  },

  outline: t => t.spinners.map(s => [s.from, s.to, 5]),

  draw(r, game, put) {
    const t = game.table, w = game.world;
    t.spinners.forEach((s, i) => put(11, `spinner${i}`, open(w.spinners[i]), around([s.from, s.to], 6), () => {
      r.line(s.from, s.to, 2 + 7 * open(w.spinners[i]), t.colors.targets);
      r.ctx.globalAlpha = 0.6;
      r.disc(s.from[0], s.from[1], 4, t.colors.walls);
      r.disc(s.to[0], s.to[1], 4, t.colors.walls);
      r.ctx.globalAlpha = 1;
    }));
  },

  sound(s, e) {
    for (let i = 0; i < Math.min(8, e.spins ?? 1); i++) s.tone("square", 1200 - i * 60, 1000 - i * 60, 0.025, 0.07, i * 0.045);
  },

  card: t => (t.spinners.length ? [`Spinners: ${n(t.spinners[0].score)} a turn`] : []),

  editor: { make: ([x, y]) => ({ from: [x - 18, y], to: [x + 18, y] }), handles: handles(field("from"), field("to")), props: [{ name: "score", type: "score", def: 100 }] },
};
