// Walls: polylines of rails the ball rebounds from, drawn once into the still layer.
import { fail, number, points } from "./check.js";
import { segment } from "./kit.js";
import { each, handles } from "./edit.js";
import { rail } from "./paint.js";

const MAX_RAILS = 3000;   // points in all the walls of a table

export default {
  name: "wall", key: "walls", since: 1, min: 1,
  fields: (o, p, { size }) => ({
    points: points(o.points, `${p}.points`, size, 2),
    thickness: number(o.thickness, `${p}.thickness`, { min: 0, max: 40, def: 4 }),
    bounce: number(o.bounce, `${p}.bounce`, { min: 0, max: 1, def: 0.45 }),
  }),

  // Every sub-step looks at every rail: a bound on them all keeps a hostile file cheap.
  whole(walls) {
    if (walls.reduce((n, w) => n + w.points.length, 0) > MAX_RAILS) fail("walls", `more than ${MAX_RAILS} points in all`);
  },

  build(w, walls) {
    walls.forEach((wall, i) => {
      for (let k = 1; k < wall.points.length; k++) {
        const a = wall.points[k - 1], b = wall.points[k];
        if (a[0] !== b[0] || a[1] !== b[1]) w.segs.push(segment(a, b, wall.thickness / 2, wall.bounce, "wall", i));
      }
    });
  },

  outline: t => t.walls.flatMap(w => w.points.slice(1).map((b, k) => [w.points[k], b, Math.max(2.5, w.thickness) / 2 + 1])),

  // Metal rails and lane guides, standing a little off the playfield.
  still(r, t) {
    for (const wall of t.walls) rail(r.ctx, wall.points, Math.max(2.5, wall.thickness), t.art.rails, 4);
  },

  // A hard knock on anything without a sound of its own.
  sound(s, e, t, force) { s.hiss(600, 1.5, 0.03, 0.1 + 0.3 * force); },

  editor: {
    make: ([x, y]) => ({ points: [[x - 40, y], [x + 40, y]] }),
    handles: handles(each("points")),
    props: [{ name: "thickness", type: "number", min: 0, max: 40, def: 4 }, { name: "bounce", type: "number", min: 0, max: 1, def: 0.45 }],
  },
};
