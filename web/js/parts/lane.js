// Lanes: rollovers the ball passes over. Top lanes (group "top") raise the bonus multiplier when
// all are lit and carry the skill shot; every inlane and outlane lit relights the kickbacks.
import { number, point, text, choice } from "./check.js";
import { sensor, enter } from "./kit.js";
import { field, handles } from "./edit.js";
import { around, insert } from "./paint.js";
import { n } from "./words.js";

const indices = (list, test) => list.map((x, i) => i).filter(i => test(list[i]));
const KINDS = ["rollover", "inlane", "outlane"];

// Inlanes and outlanes: lit each, together they relight the kickbacks.
function side(g, e, more) {
  g.lit[e.index] = true;
  if (!g.sides.every(i => g.lit[i])) return;
  for (const i of g.sides) g.lit[i] = false;
  if (g.world.kickbacks.length && !g.tilted) {
    for (const k of g.world.kickbacks) k.lit = true;
    more.push({ type: "kickbackLit" });
  }
}

// A rollover of a group: the whole group lit raises the multiplier.
function group(g, lane, e, more) {
  g.lit[e.index] = true;
  const all = indices(g.table.lanes, l => l.group === lane.group);
  if (!all.every(i => g.lit[i])) return;
  for (const i of all) g.lit[i] = false;
  if (g.multiplier < g.rules.maxMultiplier) g.multiplier++;
  more.push({ type: "multiplier", multiplier: g.multiplier });
}

export default {
  name: "lane", key: "lanes", since: 1, flashes: true, nouns: ["lane", "lanes"], rank: 3,
  fields(o, p, { size, version }) {
    const kind = version >= 2 ? choice(o.kind, `${p}.kind`, KINDS) : "rollover";
    return { kind, at: point(o.at, `${p}.at`, size), radius: number(o.radius, `${p}.radius`, { min: 3, max: 100, def: 10 }),
             group: text(o.group, `${p}.group`, { def: "" }),
             score: Math.round(number(o.score, `${p}.score`, { min: 0, max: 1e6, def: kind === "rollover" ? 50 : 500 })) };
  },

  build(w, lanes) { w.lanes = lanes.map(sensor); },
  serve(w) { for (const l of w.lanes) l.inside.clear(); },
  sense(w, b, events) { enter(w.lanes, b, (o, i) => events.push({ type: "lane", index: i, ball: b })); },

  play(g) {
    g.lit = g.table.lanes.map(() => false);
    g.top = indices(g.table.lanes, l => l.group === "top");
    g.sides = indices(g.table.lanes, l => l.kind !== "rollover");
  },

  score(g, e, more) {
    const lane = g.table.lanes[e.index];
    g.award(lane.score, e);
    g.bonus += g.rules.bonus.lane;
    g.goal("lane", more);
    if (g.skill.on && g.launched && g.top.includes(e.index)) {
      if (g.top[g.skill.lane] === e.index) {
        const shot = { type: "skill" };
        g.award(g.rules.skillShot, shot);
        more.push(shot);
      }
      g.skillOff();
    }
    if (lane.kind === "outlane") more.push({ type: "outlane", kickback: g.world.kickbacks.some(k => k.lit) });
    if (lane.kind !== "rollover") side(g, e, more);
    else if (lane.group) group(g, lane, e, more);
  },

  lamp(i, game) {
    if (game.skill?.on && !game.launched && game.top[game.skill.lane] === i) return "fast";
    if (game.skill?.on && game.top[game.skill.lane] === i) return "flash";
    return game.lit[i] ? "on" : "off";
  },

  outline: t => t.lanes.map(l => [l.at, l.at, l.radius + 1]),

  draw(r, game, put) {
    const col = game.table.colors;
    game.table.lanes.forEach((l, i) => {
      const on = r.lit("lane", i) ? 1 : r.lamp("lane", i, l.at, game);
      put(1, `lane${i}`, on, around([l.at], r.lampSize(l.radius) * 2 + 2), () => {
        // A round insert with the rollover's wire over it.
        const ctx = r.ctx;
        insert(r, "circle", l.at, l.radius * 0.75, col.lanes, on);
        ctx.beginPath();
        ctx.arc(l.at[0], l.at[1], l.radius, 0, 2 * Math.PI);
        ctx.lineWidth = 1.5;
        ctx.strokeStyle = col.lanes;
        ctx.stroke();
      });
    });
  },

  sound(s) { s.tone("sine", 1320, 1500, 0.12, 0.2); s.tone("sine", 1980, 2000, 0.2, 0.08, 0.04); },

  card(t, rules) {
    const top = t.lanes.filter(l => l.group === "top").length;
    return top ? [`Top lanes: light all ${top} to raise the bonus multiplier, up to ×${rules.maxMultiplier}. ` +
                  `After the plunge the flashing one is the skill shot, ${n(rules.skillShot)}; the flippers move it while the ball waits`] : [];
  },

  editor: {
    make: at => ({ at }),
    handles: handles(field("at")),
    props: [{ name: "kind", type: "choice", options: KINDS }, { name: "radius", type: "number", min: 3, max: 100, def: 10 },
            { name: "group", type: "text", max: 200, def: "" }, { name: "score", type: "score", def: o => (o.kind === "rollover" ? 50 : 500) }],
  },
};
