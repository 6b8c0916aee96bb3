// Flippers: bats turning about their pivot between a rest and an up angle. A coil drives the bat
// up against its inertia while held and a spring brings it back, so it is slow off the rest and
// fastest at the end of its stroke; the ball meets it as it turns, on a rubber that gives back
// more of a gentle touch than of a hard hit.
import { fail, number, point } from "./check.js";
import { RAD, RESTING } from "./kit.js";
import { at, field, handles } from "./edit.js";
import { around, SHADOW, SHADE, tone } from "./paint.js";

const LIFT = 5;  // mm the bat stands off the playfield, for its shadow

const DRAIN_MARGIN = 3;   // mm more than a ball's width between the tips at rest

// What drives the bat, each [least, most, default]: its top speed (degrees a second), the coil's
// torque (N m), the mass it swings (g: the bat and the linkage), the return spring's torque (N m)
// and the rubber's bounce for a gentle touch.
const DRIVE = { speed: [100, 10000, 6000], strength: [0.01, 10, 2], mass: [5, 2000, 60], return: [0.01, 10, 0.15], rubber: [0, 0.95, 0.6] };

// The bat turns as a rod about its end: I = m L² / 3, in kg m².
const inertia = f => (f.mass / 1000) * (f.length / 1000) ** 2 / 3;

const end = (f, angle) => [f.pivot[0] + Math.cos(angle * RAD) * f.length, f.pivot[1] + Math.sin(angle * RAD) * f.length];
const delta = (a, b) => [a[0] - b[0], a[1] - b[1]];
const towards = (f, p) => Math.atan2(p[1] - f.pivot[1], p[0] - f.pivot[0]) / RAD;

// The angle `to` as the turn nearest to `from`, so a dragged tip never spins a whole round.
const nearest = (from, to) => from + ((((to - from) % 360) + 540) % 360 - 180);

// Dragging either tip sets the length, and the angle of that tip: at rest or up.
const tip = angle => at(angle, f => end(f, f[angle]), (f, p) =>
  Object.assign(f, { length: Math.hypot(p[0] - f.pivot[0], p[1] - f.pivot[1]), [angle]: nearest(f[angle], towards(f, p)) }));

// The hull of the pivot and tip circles, in the flipper's own frame.
function hull(ctx, f) {
  const b = (f.base - f.tip) / f.len, a = Math.sqrt(1 - b * b);
  ctx.beginPath();
  ctx.moveTo(b * f.base, a * f.base);
  ctx.lineTo(f.len + b * f.tip, a * f.tip);
  ctx.arc(f.len, 0, f.tip, Math.atan2(a, b), Math.atan2(-a, b), true);
  ctx.lineTo(b * f.base, -a * f.base);
  ctx.arc(0, 0, f.base, Math.atan2(-a, b), Math.atan2(a, b), true);
  ctx.closePath();
}

// Its shadow, the bat with its rubber and a line of light along it, and the pivot's cap.
function paint(ctx, f, angle, style) {
  ctx.save();
  ctx.translate(f.px + SHADOW[0] * LIFT, f.py + SHADOW[1] * LIFT);
  ctx.rotate(angle);
  hull(ctx, f);
  ctx.fillStyle = SHADE;
  ctx.fill();
  ctx.restore();
  ctx.save();
  ctx.translate(f.px, f.py);
  ctx.rotate(angle);
  hull(ctx, f);
  ctx.fillStyle = style;
  ctx.fill();
  ctx.lineWidth = 2.2;
  ctx.strokeStyle = tone(style, -0.55);
  ctx.stroke();
  ctx.beginPath();
  ctx.moveTo(f.base * 0.6, -f.base * 0.35);
  ctx.lineTo(f.len - f.tip * 0.3, -f.tip * 0.3);
  ctx.lineWidth = Math.max(1, f.tip * 0.35);
  ctx.strokeStyle = "rgba(255, 255, 255, 0.45)";
  ctx.stroke();
  ctx.fillStyle = "#9aa0aa";
  ctx.beginPath();
  ctx.arc(0, 0, f.base * 0.38, 0, 2 * Math.PI);
  ctx.fill();
  ctx.fillStyle = "rgba(0, 0, 0, 0.4)";
  ctx.beginPath();
  ctx.arc(0, 0, f.base * 0.18, 0, 2 * Math.PI);
  ctx.fill();
  ctx.restore();
}

export default {
  name: "flipper", key: "flippers", since: 1, min: 2, flashes: true,
  fields(o, p, { size }) {
    if (o.side !== "left" && o.side !== "right") fail(`${p}.side`, "expected \"left\" or \"right\"");
    const rest = number(o.rest, `${p}.rest`, { min: -360, max: 360 });
    const up = number(o.up, `${p}.up`, { min: -360, max: 360 });
    if (rest === up || Math.abs(rest - up) > 180) fail(p, "\"rest\" and \"up\" must differ by 180 degrees at most");
    const length = number(o.length, `${p}.length`, { min: 20, max: 400 });
    const base = number(o.base, `${p}.base`, { min: 2, max: 60, def: 11 });
    const tip = number(o.tip, `${p}.tip`, { min: 1, max: 60, def: 5.5 });
    if (Math.abs(base - tip) >= length) fail(p, "\"length\" must exceed the difference of \"base\" and \"tip\"");
    return { side: o.side, pivot: point(o.pivot, `${p}.pivot`, size), length, rest, up, base, tip,
             ...Object.fromEntries(Object.entries(DRIVE).map(([k, [min, max, def]]) => [k, number(o[k], `${p}.${k}`, { min, max, def })])) };
  },

  whole(flippers) {
    for (const side of ["left", "right"])
      if (!flippers.some(f => f.side === side)) fail("flippers", `needs at least one ${side} flipper`);
  },

  // Every table needs a way to lose the ball down the middle: a ball and a margin between the
  // tips of each left flipper and the right one nearest it, both at rest.
  warn(flippers, { ball }) {
    const tip = f => end(f, f.rest), need = 2 * ball.radius + DRAIN_MARGIN;
    return flippers.filter(f => f.side === "left").flatMap(l => {
      const rights = flippers.filter(f => f.side === "right");
      const r = rights.reduce((a, b) => (Math.hypot(...delta(tip(b), tip(l))) < Math.hypot(...delta(tip(a), tip(l))) ? b : a));
      const gap = Math.hypot(...delta(tip(r), tip(l))) - l.tip - r.tip;
      return gap < need ? [`flippers: the tips at rest leave ${gap.toFixed(1)} mm down the middle, less than a ball and a margin (${need} mm)`] : [];
    });
  },

  build(w, flippers) {
    w.flippers = flippers.map((f, i) => ({
      kind: "flipper", index: i, side: f.side, px: f.pivot[0], py: f.pivot[1], len: f.length, base: f.base, tip: f.tip,
      rest: f.rest * RAD, up: f.up * RAD, speed: f.speed * RAD,
      dir: Math.sign(f.up - f.rest), stroke: Math.abs(f.up * RAD - f.rest * RAD),
      coil: f.strength / inertia(f), spring: f.return / inertia(f), inertia: inertia(f) * 1e6, rigid: true,
      angle: f.rest * RAD, omega: 0, spin: 0, from: f.rest * RAD, held: false,
      reach: f.length + Math.max(f.base, f.tip) + w.r, bounce: f.rubber, soft: true, friction: 0.5,
    }));
  },

  struck(w, b, shape, { vn, force }, events) {
    if (-vn > RESTING) events.push({ type: "flipper", index: shape.index, force });
  },

  // The bat's sweep, from rest to up.
  outline: t => t.flippers.flatMap(f => [0, 0.25, 0.5, 0.75, 1].map(k => [f.pivot, end(f, f.rest + (f.up - f.rest) * k), f.base])),

  draw(r, game, put, { prev, alpha }) {
    const mix = (a, b) => (prev ? a + (b - a) * alpha : b);
    game.world.flippers.forEach((f, i) => {
      const angle = mix(prev?.angles[i], f.angle), tip = [f.px + Math.cos(angle) * f.len, f.py + Math.sin(angle) * f.len];
      const hit = r.lit("flipper", i);
      put(12, `flipper${i}`, `${angle} ${hit}`, around([[f.px, f.py], tip], Math.max(f.base, f.tip) + LIFT * SHADOW[1] + 2),
          () => paint(r.ctx, f, angle, hit ? "#ffffff" : game.table.colors.flippers));
    });
  },

  sound(s, e, t, force) { s.hiss(900, 2, 0.04, 0.2 + 0.5 * force); },

  editor: {
    make: at => ({ side: "left", pivot: at, length: 90, rest: 28, up: -28 }),
    handles: handles(field("pivot"), tip("rest"), tip("up")),
    props: [{ name: "side", type: "choice", options: ["left", "right"] }, { name: "length", type: "number", min: 20, max: 400 },
            { name: "rest", type: "angle", min: -360, max: 360 }, { name: "up", type: "angle", min: -360, max: 360 },
            { name: "base", type: "number", min: 2, max: 60, def: 11 }, { name: "tip", type: "number", min: 1, max: 60, def: 5.5 },
            ...Object.entries(DRIVE).map(([name, [min, max, def]]) => ({ name, type: "number", min, max, def }))],
  },
};
