// Gates: one-way wires a ball passes from their right, as seen walking from "from" to "to".
import { point, distinct } from "./check.js";
import { segment } from "./kit.js";
import { field, handles } from "./edit.js";
import { rail } from "./paint.js";

export default {
  name: "gate", key: "gates", since: 1,
  fields(o, p, { size }) {
    const from = point(o.from, `${p}.from`, size), to = point(o.to, `${p}.to`, size);
    distinct(from, to, p);
    return { from, to };
  },

  build(w, gates) {
    gates.forEach((g, i) => {
      const s = segment(g.from, g.to, 1.5, 0.2, "gate", i);
      s.oneWay = true;
      w.segs.push(s);
    });
  },

  outline: t => t.gates.map(g => [g.from, g.to, 3]),

  // A wire hung between two brackets.
  still(r, t) {
    for (const g of t.gates) {
      rail(r.ctx, [g.from, g.to], 1.6, t.art.rails, 6);
      for (const [x, y] of [g.from, g.to]) r.disc(x, y, 3, t.art.rails);
    }
  },

  editor: { make: ([x, y]) => ({ from: [x - 20, y], to: [x + 20, y] }), handles: handles(field("from"), field("to")), props: [] },
};
