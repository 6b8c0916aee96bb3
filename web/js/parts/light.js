// Lights: inserts tied to a rule of the game, lit while it holds, with an optional label.
import { number, point, text, choice } from "./check.js";
import { field, handles } from "./edit.js";
import { insert as paintInsert, reach } from "./paint.js";

// What a light can show: the rule it is tied to.
const RULES = ["ballSave", "kickback", "lock", "multiball", "jackpot", "extraBall", "mode", "skillShot", "combo"];
const LABEL = 12.5;  // CSS pixels of an insert's label, at least

// The labels' type size in table units for a view: readable on screen, and never tiny on the table.
const labelSize = view => Math.max(11, LABEL * view.ratio / view.scale);

// The shape of each rule's insert, unless the table's art says otherwise: arrows point at the shot
// that lights them.
const SHAPE = { ballSave: "circle", kickback: "arrow", lock: "arrow", multiball: "star", jackpot: "star",
                extraBall: "star", mode: "circle", skillShot: "star", combo: "arrow" };
const shapeOf = (t, l) => t.art?.inserts?.[l.rule] ?? SHAPE[l.rule];

function aim(t, l) {
  const mid = m => [(m[0][0] + m[1][0]) / 2, (m[0][1] + m[1][1]) / 2];
  const spots = l.rule === "lock" || l.rule === "multiball" ? t.saucers.filter(s => s.role === "lock").map(s => s.at)
              : l.rule === "combo" || l.rule === "jackpot" ? t.paths.map(q => mid(q.mouth)) : [];
  if (!spots.length) return -Math.PI / 2;
  const to = spots.reduce((a, b) => (Math.hypot(b[0] - l.at[0], b[1] - l.at[1]) < Math.hypot(a[0] - l.at[0], a[1] - l.at[1]) ? b : a));
  return Math.atan2(to[1] - l.at[1], to[0] - l.at[0]);
}

// How far a capsule [a, b, radius] lies from a box, less its radius: under 0, they meet.
function clearance([a, b, radius], [x0, y0, x1, y1]) {
  const dx = b[0] - a[0], dy = b[1] - a[1], len2 = dx * dx + dy * dy;
  const toBox = ([x, y]) => Math.hypot(Math.max(x0 - x, 0, x - x1), Math.max(y0 - y, 0, y - y1));
  let best = Math.min(toBox(a), toBox(b));
  // The segment's nearest point to each corner, and where it crosses the box's middle lines.
  for (const c of [[x0, y0], [x1, y0], [x0, y1], [x1, y1], [(x0 + x1) / 2, (y0 + y1) / 2]]) {
    const k = len2 ? Math.max(0, Math.min(1, ((c[0] - a[0]) * dx + (c[1] - a[1]) * dy) / len2)) : 0;
    best = Math.min(best, toBox([a[0] + dx * k, a[1] + dy * k]));
  }
  return best - radius;
}

// Where each insert's label goes, as its box in table units (and whether it is turned to read
// upwards), or null for a light without one: under it, else above, beside, turned or further off, wherever it covers no part (`shapes`, the
// parts' outlines), no lamp and no label placed before; failing all, where it covers least.
// `size` is the label's type size in table units, `lamp(l)` how far a light's insert reaches.
function labelPlaces(t, size, lamp, shapes) {
  const lamps = t.lights.map(l => [l.at, l.at, lamp(l) + 1]), placed = [];
  return t.lights.map((l, i) => {
    if (!l.label) return null;
    const long = l.label.length * size * 0.62 + 4, r = lamp(l) + 3;
    const spots = [[0, 1], [0, -1], [1, 0], [-1, 0], [1, 1], [-1, 1], [1, -1], [-1, -1], [0.5, 1], [-0.5, 1], [0.5, -1], [-0.5, -1]];
    // Near and level first, then turned to run up a lane, then further off.
    const tries = [[[0, 6, 14], false], [[0, 6, 14], true], [[26, 40], false], [[26, 40], true]];
    const boxes = tries.flatMap(([fars, turned]) => fars.flatMap(far => spots.map(([sx, sy]) => {
      const w = turned ? size + 2 : long, h = turned ? long : size + 2;
      const cx = l.at[0] + sx * (r + far + w / 2), cy = l.at[1] + sy * (r + far + h / 2);
      return [cx - w / 2, cy - h / 2, cx + w / 2, cy + h / 2, turned];
    })));
    const others = [...shapes, ...lamps.filter((_, k) => k !== i)];
    const cost = b => others.reduce((n, s) => n + Math.max(0, -clearance(s, b)), 0) +
      placed.filter(o => b[0] < o[2] && o[0] < b[2] && b[1] < o[3] && o[1] < b[3]).length * 100 +
      (b[0] < 0 || b[1] < 0 || b[2] > t.size[0] || b[3] > t.size[1] ? 100 : 0);
    let best = boxes[0], least = Infinity;
    for (const b of boxes) {
      const c = cost(b);
      if (c < least) { best = b; least = c; }
      if (c === 0) break;
    }
    placed.push(best);
    return best;
  });
}

// A light and its label, at a type size that stays readable.
function insert(r, t, i, on, size, box) {
  const ctx = r.ctx, l = t.lights[i];
  paintInsert(r, shapeOf(t, l), l.at, l.radius, t.colors.lights, on, aim(t, l));
  if (!box) return;
  ctx.font = `700 ${size}px system-ui, sans-serif`;
  ctx.textAlign = "center";
  ctx.textBaseline = "middle";
  ctx.save();
  ctx.translate((box[0] + box[2]) / 2, (box[1] + box[3]) / 2);
  if (box[4]) ctx.rotate(-Math.PI / 2);
  ctx.lineWidth = size / 4;
  ctx.strokeStyle = "rgba(0, 0, 0, 0.75)";
  ctx.strokeText(l.label, 0, 0);
  ctx.fillStyle = on >= 0.5 ? "#ffffff" : "rgba(230, 236, 255, 0.85)";
  ctx.fillText(l.label, 0, 0);
  ctx.restore();
  ctx.textBaseline = "alphabetic";
}

export default {
  name: "light", key: "lights", since: 2,
  fields: (o, p, { size }) => ({
    at: point(o.at, `${p}.at`, size), radius: number(o.radius, `${p}.radius`, { min: 3, max: 40, def: 9 }),
    rule: choice(o.rule, `${p}.rule`, RULES), label: text(o.label, `${p}.label`, { def: "", max: 16 }),
  }),

  lamp(i, game) {
    const l = game.table.lights[i], mode = game.mode;
    if (!game.on?.(l.rule)) return "off";
    if (l.rule === "ballSave") return game.save.left < 2 ? "fast" : "on";
    if (l.rule === "mode") return mode.left < 5 ? "fast" : "on";
    return ["lock", "extraBall", "jackpot", "skillShot", "combo"].includes(l.rule) ? "flash" : "on";
  },

  draw(r, game, put) {
    const t = game.table, size = labelSize(r.view);
    if (r.labels.size !== size || r.labels.table !== t)
      r.labels = { size, table: t, places: labelPlaces(t, size, l => reach(shapeOf(t, l), r.lampSize(l.radius)), r.outlines(t)) };
    t.lights.forEach((l, i) => {
      const on = r.lamp("light", i, l.at, game), glow = r.lampSize(l.radius) * 2.2 + 2, box = r.labels.places[i];
      const lamp = [l.at[0] - glow, l.at[1] - glow, l.at[0] + glow, l.at[1] + glow];
      const cover = box ? [Math.min(lamp[0], box[0] - 3), Math.min(lamp[1], box[1] - 3), Math.max(lamp[2], box[2] + 3), Math.max(lamp[3], box[3] + 3)] : lamp;
      put(5, `light${i}`, on, cover, () => insert(r, t, i, on, size, box));
    });
  },

  editor: {
    make: at => ({ at, rule: "ballSave" }),
    handles: handles(field("at")),
    props: [{ name: "radius", type: "number", min: 3, max: 40, def: 9 }, { name: "rule", type: "choice", options: RULES },
            { name: "label", type: "text", max: 16, def: "" }],
  },
};

export { RULES, labelPlaces, labelSize, shapeOf };
