// Pop bumpers: round, they kick the ball away and score on every hit.
import { number, point } from "./check.js";
import { field, handles } from "./edit.js";
import { around, shadow, tone, glass } from "./paint.js";
import { n } from "./words.js";

export default {
  name: "bumper", key: "bumpers", since: 1, flashes: true, nouns: ["bumper", "bumpers"], rank: 6,
  fields: (o, p, { size }) => ({
    at: point(o.at, `${p}.at`, size), radius: number(o.radius, `${p}.radius`, { min: 5, max: 150, def: 28 }),
    kick: number(o.kick, `${p}.kick`, { min: 0, max: 5000, def: 1100 }),
    score: Math.round(number(o.score, `${p}.score`, { min: 0, max: 1e6, def: 100 })),
  }),

  build(w, bumpers) {
    bumpers.forEach((b, i) => w.circles.push({ x: b.at[0], y: b.at[1], radius: b.radius, bounce: 0.5,
                                               friction: 0.05, kick: b.kick, kind: "bumper", index: i }));
  },

  struck(w, b, shape, { nx, ny, force }, events) {
    b.vx += nx * shape.kick; b.vy += ny * shape.kick;
    events.push({ type: "bumper", index: shape.index, force: Math.min(1, force + 0.4) });
  },

  score(g, e, more) { g.award(g.table.bumpers[e.index].score, e); g.goal("bumper", more); g.skillOff(); },

  outline: t => t.bumpers.map(b => [b.at, b.at, b.radius + 3]),

  // A painted star burst under each bumper, and the shadow of its cap.
  still(r, t) {
    const ctx = r.ctx;
    for (const b of t.bumpers) {
      for (let k = 0; k < 12; k++) {
        const a = k * Math.PI / 6;
        r.line([b.at[0] + Math.cos(a) * b.radius * 1.1, b.at[1] + Math.sin(a) * b.radius * 1.1],
               [b.at[0] + Math.cos(a) * b.radius * 1.5, b.at[1] + Math.sin(a) * b.radius * 1.5], 2.5, tone(t.colors.bumpers, -0.2, 0.35));
      }
      shadow(ctx, 20, () => ctx.arc(b.at[0], b.at[1], b.radius, 0, 2 * Math.PI));
    }
  },

  draw(r, game, put) {
    const col = game.table.colors;
    game.table.bumpers.forEach((b, i) => {
      const on = r.struck("bumper", i);
      put(9, `bumper${i}`, on, around([b.at], b.radius + 16), () => {
        // Struck: the cap lights and a ring of light spreads from the skirt and fades.
        if (on) r.ring(b.at, b.radius + 4 + (1 - on) * 9, "#ffffff", on * 0.8);
        const R = b.radius + (on ? 3 : 0);
        r.disc(b.at[0], b.at[1], R, tone(col.bumpers, -0.45));
        r.disc(b.at[0], b.at[1], R * 0.86, on ? tone(col.bumpers, 0.35) : col.bumpers);
        r.disc(b.at[0], b.at[1], b.radius * 0.62, on ? "#ffffff" : tone(col.bumpers, 0.75));
        r.disc(b.at[0], b.at[1], b.radius * 0.3, col.bumpers);
        glass(r.ctx, b.at[0], b.at[1], b.radius * 0.8);
      });
    });
  },

  sound(s, e, t, force) {
    s.tone("sine", 520, 180, 0.16, 0.35 + 0.4 * force);
    s.tone("square", 1400, 900, 0.03, 0.08);
    s.hiss(2500, 3, 0.05, 0.3);
  },

  feel: e => [0.25 + 0.6 * e.force, 0.25 + 0.6 * e.force, 70],

  card: t => (t.bumpers.length ? [`Bumpers: ${n(t.bumpers[0].score)} a hit`] : []),

  editor: {
    make: at => ({ at }),
    handles: handles(field("at")),
    props: [{ name: "radius", type: "number", min: 5, max: 150, def: 28 }, { name: "kick", type: "number", min: 0, max: 5000, def: 1100 },
            { name: "score", type: "score", def: 100 }],
  },
};
