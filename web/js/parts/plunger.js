// The plunger: one to a table, at the foot of its lane. Its pull and launch are the physics'
// own; the table gives its place, size and strength.
import { fail, number } from "./check.js";
import { at, handles } from "./edit.js";
import { tone } from "./paint.js";

export default {
  name: "plunger", key: "plunger", since: 1, single: true,
  fields(pl, p, { size, radius, maxSpeed }) {
    const out = {
      x: number(pl.x, `${p}.x`, { min: 0, max: size[0] }),
      top: number(pl.top, `${p}.top`, { min: 0, max: size[1] }),
      width: number(pl.width, `${p}.width`, { min: radius * 2, max: 200, def: radius * 2 + 6 }),
      stroke: number(pl.stroke, `${p}.stroke`, { min: 5, max: 300, def: 60 }),
      power: number(pl.power, `${p}.power`, { min: 100, max: maxSpeed, def: Math.min(4200, maxSpeed) }),
    };
    if (out.top - 2 * radius < 0) fail(`${p}.top`, "leaves no room for the ball above the plunger");
    return out;
  },

  build(w, pl) { w.plunger = { ...pl, pull: 0, seg: null }; },

  outline: t => [[[t.plunger.x, t.plunger.top], [t.plunger.x, t.size[1]], t.plunger.width / 2]],

  draw(r, game, put) {
    const t = game.table, pl = game.world.plunger, headY = pl.top + pl.pull * pl.stroke;
    put(10, "plunger", headY, [pl.x - pl.width / 2, headY - 3, pl.x + pl.width / 2, t.size[1] + 1], () => {
      // A steel rod under a tip of the flippers' colour.
      const ctx = r.ctx, rod = ctx.createLinearGradient(pl.x - 4, 0, pl.x + 4, 0);
      rod.addColorStop(0, "#5a606c");
      rod.addColorStop(0.4, "#e8ecf2");
      rod.addColorStop(1, "#4a505a");
      ctx.fillStyle = rod;
      ctx.fillRect(pl.x - 4, headY, 8, Math.max(0, t.size[1] - headY));
      ctx.fillStyle = tone(t.colors.flippers, -0.4);
      ctx.fillRect(pl.x - pl.width / 2 + 3, headY - 2, pl.width - 6, 6);
      ctx.fillStyle = t.colors.flippers;
      ctx.fillRect(pl.x - pl.width / 2 + 4, headY - 2, pl.width - 8, 3);
    });
  },

  editor: {
    handles: handles(at("top", pl => [pl.x, pl.top], (pl, p) => Object.assign(pl, { x: p[0], top: p[1] }))),
    props: [{ name: "width", type: "number", min: (o, t) => t.ball.radius * 2, max: 200, def: (o, t) => t.ball.radius * 2 + 6 },
            { name: "stroke", type: "number", min: 5, max: 300, def: 60 },
            { name: "power", type: "number", min: 100, max: (o, t) => t.maxSpeed, def: (o, t) => Math.min(4200, t.maxSpeed) }],
  },
};
