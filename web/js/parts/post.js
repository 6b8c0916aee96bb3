// Posts: fixed round pegs of rubber.
import { number, point } from "./check.js";
import { field, handles } from "./edit.js";
import { around, shadow, tone } from "./paint.js";

export default {
  name: "post", key: "posts", since: 1,
  fields: (o, p, { size }) => ({
    at: point(o.at, `${p}.at`, size), radius: number(o.radius, `${p}.radius`, { min: 1, max: 100, def: 6 }),
    bounce: number(o.bounce, `${p}.bounce`, { min: 0, max: 1, def: 0.6 }),
  }),

  build(w, posts) {
    posts.forEach((p, i) => w.circles.push({ x: p.at[0], y: p.at[1], radius: p.radius, bounce: p.bounce,
                                             friction: 0.1, kind: "post", index: i }));
  },

  outline: t => t.posts.map(p => [p.at, p.at, p.radius]),

  still(r, t) {
    for (const p of t.posts) shadow(r.ctx, 8, () => r.ctx.arc(p.at[0], p.at[1], p.radius, 0, 2 * Math.PI));
  },

  // A rubber ring round a post with a shining cap.
  draw(r, game, put) {
    const t = game.table;
    t.posts.forEach((p, i) => put(8, `post${i}`, 0, around([p.at], p.radius + 1), () => {
      r.disc(p.at[0], p.at[1], p.radius, "#202026");
      r.disc(p.at[0], p.at[1], p.radius * 0.62, t.colors.posts);
      r.disc(p.at[0] - p.radius * 0.2, p.at[1] - p.radius * 0.22, p.radius * 0.25, tone(t.colors.posts, 0.7));
    }));
  },

  editor: {
    make: at => ({ at }),
    handles: handles(field("at")),
    props: [{ name: "radius", type: "number", min: 1, max: 100, def: 6 }, { name: "bounce", type: "number", min: 0, max: 1, def: 0.6 }],
  },
};
