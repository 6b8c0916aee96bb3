// Lights: inserts tied to a rule of the game, lit while it holds, with an optional label.
import { number, point, text, choice } from "./check.js";
import { field, handles } from "./edit.js";

// What a light can show: the rule it is tied to.
const RULES = ["ballSave", "kickback", "lock", "multiball", "jackpot", "extraBall", "mode", "skillShot", "combo"];
const LABEL = 12.5;  // CSS pixels of an insert's label, at least

// Where each insert's label goes: under it, or above when that would cover a lamp or the label
// of one already placed. `size` is the label's type size in table units.
function labelPlaces(lights, size) {
  const boxes = lights.map(l => [l.at[0] - l.radius, l.at[1] - l.radius, l.at[0] + l.radius, l.at[1] + l.radius]);
  return lights.map(l => {
    if (!l.label) return 0;
    const w = l.label.length * size * 0.62 + 4;
    const box = below => {
      const y = below ? l.at[1] + l.radius + 2 : l.at[1] - l.radius - 2 - size;
      return [l.at[0] - w / 2, y, l.at[0] + w / 2, y + size];
    };
    const meets = b => boxes.some(o => b[0] < o[2] && o[0] < b[2] && b[1] < o[3] && o[1] < b[3]);
    const below = !meets(box(true)) || meets(box(false));
    boxes.push(box(below));
    return below ? 1 : -1;
  });
}

// A light and its label, at a type size that stays readable.
function insert(r, t, i, on, size, place) {
  const ctx = r.ctx, l = t.lights[i];
  r.glow(l.at, l.radius, t.colors.lights, on);
  const radius = r.lampSize(l.radius);
  ctx.beginPath();
  ctx.arc(l.at[0], l.at[1], radius, 0, 2 * Math.PI);
  ctx.lineWidth = 1.5;
  ctx.strokeStyle = t.colors.lights;
  ctx.stroke();
  if (!l.label) return;
  ctx.font = `700 ${size}px system-ui, sans-serif`;
  ctx.textAlign = "center";
  ctx.textBaseline = place > 0 ? "top" : "bottom";
  const y = place > 0 ? l.at[1] + radius + 3 : l.at[1] - radius - 3;
  ctx.lineWidth = size / 4;
  ctx.strokeStyle = "rgba(0, 0, 0, 0.75)";
  ctx.strokeText(l.label, l.at[0], y);
  ctx.fillStyle = on >= 0.5 ? "#ffffff" : "rgba(230, 236, 255, 0.78)";
  ctx.fillText(l.label, l.at[0], y);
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
    const t = game.table, v0 = r.view;
    const size = Math.max(11, LABEL * v0.ratio / v0.scale);
    if (r.labels.size !== size || r.labels.table !== t)
      r.labels = { size, table: t, places: labelPlaces(t.lights.map(l => ({ ...l, radius: r.lampSize(l.radius) })), size) };
    t.lights.forEach((l, i) => {
      const radius = r.lampSize(l.radius), on = r.lamp("light", i, l.at, game);
      const half = Math.max(radius * 2, (l.label?.length ?? 0) * size * 0.36) + 3;
      const place = r.labels.places[i], reach = radius * 2 + 2, label = radius + size + 6;
      put(5, `light${i}`, on, [l.at[0] - half, l.at[1] - (place < 0 ? label : reach), l.at[0] + half, l.at[1] + (place > 0 ? label : reach)],
          () => insert(r, t, i, on, size, place));
    });
  },

  editor: {
    make: at => ({ at, rule: "ballSave" }),
    handles: handles(field("at")),
    props: [{ name: "radius", type: "number", min: 3, max: 40, def: 9 }, { name: "rule", type: "choice", options: RULES },
            { name: "label", type: "text", max: 16, def: "" }],
  },
};

export { RULES, labelPlaces };
