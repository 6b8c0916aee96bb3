// Gates: one-way wires a ball passes from their right, as seen walking from "from" to "to".
import { point, distinct } from "./check.js";
import { segment } from "./kit.js";
import { field, handles } from "./edit.js";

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

  still(r, t) {
    r.ctx.setLineDash([6, 6]);
    for (const g of t.gates) r.line(g.from, g.to, 2, t.colors.walls);
    r.ctx.setLineDash([]);
  },

  editor: { make: ([x, y]) => ({ from: [x - 20, y], to: [x + 20, y] }), handles: handles(field("from"), field("to")), props: [] },
};
