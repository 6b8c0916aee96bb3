// Saucers and scoops: they hold a ball a while and kick it out. A saucer lets a fast ball roll
// over it, a scoop takes any. One may be the lock for multiball, one may start the modes.
import { number, point, score, choice, angle } from "./check.js";
import { TICK, RAD, kick, near, sensor } from "./kit.js";
import { field, handles } from "./edit.js";
import { around, tone } from "./paint.js";
import { n, cap, names } from "./words.js";

const CAPTURE = 2600;  // mm/s: a saucer holds a ball slower than this; a scoop holds any

// The shot a saucer counts as: a lock is one, whatever holds it.
const saucerShot = s => (s.role === "lock" ? "lock" : s.kind);
const saucerNames = t => names(t, t.saucers, s => s.at[0], s => s.kind);

// Sends a held ball on its way out of its saucer.
function release(w, b) {
  if (!b.held) return;
  const s = w.saucers[b.held.index];
  kick(w, b, s.angle, s.power);
  b.away = b.held.index;
  b.held = null;
}

// The lock: a ball locked while it is lit, and the jackpot during a multiball where no ramp or
// orbit scores it, so the balls fired into play cannot collect it by themselves.
function lock(g, more) {
  if (g.multiball) { if (!g.table.paths.length) g.jackpotShot(more); return; }
  if (!g.lockLit) return;
  g.locks++;
  more.push({ type: "lock", locks: g.locks, of: g.rules.locks });
  if (g.locks >= g.rules.locks) g.startMultiball(more);
}

export default {
  name: "saucer", key: "saucers", since: 2, flashes: true, nouns: ["saucer", "saucers"], rank: 1,
  shots: ["lock", "saucer", "scoop"],
  fields: (o, p, { size, maxSpeed }) => ({
    kind: choice(o.kind, `${p}.kind`, ["saucer", "scoop"]), at: point(o.at, `${p}.at`, size),
    radius: number(o.radius, `${p}.radius`, { min: 8, max: 60, def: 16 }),
    hold: number(o.hold, `${p}.hold`, { min: 0.2, max: 10, def: 1 }),
    angle: angle(o.angle, `${p}.angle`, 90), power: number(o.power, `${p}.power`, { min: 0, max: maxSpeed, def: Math.min(1800, maxSpeed) }),
    score: score(o.score, `${p}.score`, 1000), role: choice(o.role, `${p}.role`, ["", "lock", "mode"]),
  }),

  build(w, saucers) {
    w.saucers = saucers.map(k => ({ ...sensor(k), angle: k.angle * RAD, power: k.power, scoop: k.kind === "scoop", hold: k.hold }));
  },
  serve(w) { for (const s of w.saucers) s.inside.clear(); },
  carry(w, b) { if (b.held && (b.held.left -= TICK) <= 0) release(w, b); },
  sense(w, b, events) {
    w.saucers.forEach((o, i) => {
      if (b.away === i) { if (!near(b, { x: o.x, y: o.y, radius: o.radius + w.r })) b.away = -1; return; }
      if (!near(b, o) || (!o.scoop && Math.hypot(b.vx, b.vy) > CAPTURE)) return;
      Object.assign(b, { x: o.x, y: o.y, vx: 0, vy: 0, held: { index: i, left: o.hold } });
      events.push({ type: "saucer", index: i, ball: b });
    });
  },

  play(g) {
    g.lockSaucer = g.table.saucers.findIndex(s => s.role === "lock");
    g.modeSaucer = g.table.saucers.findIndex(s => s.role === "mode");
  },

  score(g, e, more) {
    const s = g.table.saucers[e.index];
    g.award(s.score, e);
    g.bonus += g.rules.bonus.saucer;
    g.goal("saucer", more);
    g.skillOff();
    if (g.extraLit) {
      g.extraLit = false;
      g.extra++;
      more.push({ type: "extraBall" });
    }
    if (s.role === "mode") g.startMode(more);
    if (s.role === "lock") lock(g, more);
  },

  shot: (t, i) => saucerShot(t.saucers[i]),

  lamp(i, game) {
    const s = game.table.saucers[i], mode = game.mode;
    if (game.tilted) return "off";
    if ((s.role === "lock" && game.lockLit) || game.extraLit) return "flash";
    if (s.role === "mode" && mode?.state === "ready" && !game.multiball) return "flash";
    return "off";
  },

  outline: t => t.saucers.map(s => [s.at, s.at, s.radius + 12]),

  draw(r, game, put) {
    const t = game.table;
    t.saucers.forEach((s, i) => {
      const lamp = r.lamp("saucer", i, s.at, game);
      put(3, `saucer${i}`, `${r.lit("saucer", i)} ${lamp}`, around([s.at], s.radius + 16), () => {
        r.ring(s.at, s.radius + 11, t.colors.lights, lamp);
        // A metal cup round a dark hole.
        r.disc(s.at[0], s.at[1], s.radius + 4, tone(t.art.rails, -0.5));
        r.disc(s.at[0], s.at[1], s.radius + 2.5, tone(t.art.rails, -0.1));
        const hole = r.ctx.createRadialGradient(s.at[0] + s.radius * 0.2, s.at[1] + s.radius * 0.3, 0, s.at[0], s.at[1], s.radius);
        hole.addColorStop(0, "#000000");
        hole.addColorStop(0.7, "#05060c");
        hole.addColorStop(1, "#303440");
        r.disc(s.at[0], s.at[1], s.radius, hole);
        if (s.kind === "scoop") {
          const a = s.angle * Math.PI / 180;
          r.line(s.at, [s.at[0] + Math.cos(a) * (s.radius + 10), s.at[1] + Math.sin(a) * (s.radius + 10)], 4, t.colors.walls);
        }
        if (r.lit("saucer", i)) {
          r.ctx.globalAlpha = 0.5;
          r.disc(s.at[0], s.at[1], s.radius, "#ffffff");
          r.ctx.globalAlpha = 1;
        }
      });
    });
  },

  // The ball drops in with a thud and is kicked out when its hold is over.
  sound(s, e, t) {
    const hold = t?.saucers[e.index]?.hold ?? 1;
    s.tone("sine", 220, 110, 0.3, 0.35);
    s.hiss(250, 1, 0.12, 0.5, hold, "lowpass");
    s.tone("square", 95, 60, 0.12, 0.18, hold);
  },

  card(t, rules, { lockAt, modeAt }) {
    const named = saucerNames(t);
    return t.saucers.map((s, i) => {
      const does = [n(s.score)];
      if (i === lockAt) does.push("locks a ball while the lock is lit");
      if (i === lockAt && !t.paths.length) does.push("the jackpot during multiball");
      if (i === modeAt) does.push("starts the next mode");
      if (rules.extraBallAt > 0) does.push("collects a lit extra ball");
      return `${cap(named[i])}: ${does.join("; ")}`;
    });
  },

  editor: {
    make: at => ({ at }),
    handles: handles(field("at")),
    props: [{ name: "kind", type: "choice", options: ["saucer", "scoop"] }, { name: "radius", type: "number", min: 8, max: 60, def: 16 },
            { name: "hold", type: "number", min: 0.2, max: 10, def: 1 }, { name: "angle", type: "angle", min: -360, max: 360, def: 90 },
            { name: "power", type: "number", min: 0, max: (o, t) => t.maxSpeed, def: (o, t) => Math.min(1800, t.maxSpeed) },
            { name: "score", type: "score", def: 1000 }, { name: "role", type: "choice", options: ["", "lock", "mode"] }],
  },
};

export { saucerShot, saucerNames, release };
