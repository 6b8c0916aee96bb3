// Kickbacks: in an outlane, while lit, they fire a ball that comes into them back up the table.
import { number, point, angle } from "./check.js";
import { RAD, kick, sensor, enter } from "./kit.js";
import { field, handles } from "./edit.js";
import { around, tone } from "./paint.js";

export default {
  name: "kickback", key: "kickbacks", since: 2, rank: 4,
  fields: (o, p, { size, maxSpeed }) => ({
    at: point(o.at, `${p}.at`, size), radius: number(o.radius, `${p}.radius`, { min: 5, max: 60, def: 14 }),
    angle: angle(o.angle, `${p}.angle`, -90), power: number(o.power, `${p}.power`, { min: 0, max: maxSpeed, def: Math.min(3200, maxSpeed) }),
  }),

  build(w, kickbacks) { w.kickbacks = kickbacks.map(k => ({ ...sensor(k), lit: false, angle: k.angle * RAD, power: k.power })); },
  serve(w) { for (const k of w.kickbacks) k.inside.clear(); },
  sense(w, b, events) {
    enter(w.kickbacks, b, (o, i) => {
      if (!o.lit) return;
      kick(w, b, o.angle, o.power);
      events.push({ type: "kickback", index: i, ball: b });
    });
  },

  play(g) { for (const k of g.world.kickbacks) k.lit = g.rules.kickbackLit; },

  score(g, e) {
    g.world.kickbacks[e.index].lit = false;
    g.award(g.rules.kickbackScore, e);
  },

  outline: t => t.kickbacks.map(k => [k.at, k.at, k.radius]),

  draw(r, game, put) {
    const t = game.table, w = game.world;
    t.kickbacks.forEach((k, i) => put(4, `kickback${i}`, w.kickbacks[i].lit, around([k.at], k.radius + 5), () => {
      const on = w.kickbacks[i].lit, a = k.angle * Math.PI / 180;
      const [x, y] = k.at, back = [x - Math.cos(a) * k.radius, y - Math.sin(a) * k.radius];
      const head = [x - Math.cos(a) * k.radius * 0.2, y - Math.sin(a) * k.radius * 0.2];
      r.line(back, head, 9, tone(t.art.rails, -0.6));
      r.line(back, head, 6, on ? t.colors.flippers : tone(t.art.rails, -0.1));
    }));
  },

  sound(s) { s.hiss(300, 0.8, 0.3, 0.6); s.tone("sine", 90, 40, 0.25, 0.45); },
  feel: () => [0.9, 0.9, 120],

  card: t => (t.kickbacks.length ? ["Kickbacks in the outlanes: light every inlane and outlane to relight them"] : []),

  editor: {
    make: at => ({ at }),
    handles: handles(field("at")),
    props: [{ name: "radius", type: "number", min: 5, max: 60, def: 14 }, { name: "angle", type: "angle", min: -360, max: 360, def: -90 },
            { name: "power", type: "number", min: 0, max: (o, t) => t.maxSpeed, def: (o, t) => Math.min(3200, t.maxSpeed) }],
  },
};
