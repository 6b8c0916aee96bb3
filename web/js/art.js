// The painted playfield under the parts, the apron below it and the table's art, all from the
// table's own colours and art choices (schema.js, `art`). Everything here is drawn once into the
// renderer's still layer, so none of it costs a frame anything.
import { tone, rgba, insertPath } from "./parts/paint.js";

const CORNER = 24;  // mm: the playfield's rounded top corners

// The apron's height under a playfield, in mm.
const apronHeight = t => Math.round(Math.min(100, Math.max(44, t.size[0] * 0.11)));

// The playfield's outline as a path: rounded at the top, square where the apron meets it.
function outline(ctx, t) {
  ctx.beginPath();
  ctx.roundRect(0, 0, t.size[0], t.size[1], [CORNER, CORNER, 0, 0]);
}

// A stream of numbers from 0 to 1 that is the same for the same table.
function seeded(text) {
  let s = 7;
  for (const ch of text) s = (s * 31 + ch.charCodeAt(0)) % 2147483647;
  s = s || 1;
  return () => ((s = (s * 16807) % 2147483647) / 2147483647);
}

// A crescent moon: a disc less the disc that hides its left side.
function crescent(ctx, x, y, r, fill) {
  ctx.save();
  ctx.beginPath();
  ctx.rect(x - 2 * r, y - 2 * r, 4 * r, 4 * r);
  ctx.arc(x + r * 0.45, y - r * 0.25, r * 0.85, 0, 2 * Math.PI);
  ctx.clip("evenodd");
  ctx.beginPath();
  ctx.arc(x, y, r, 0, 2 * Math.PI);
  ctx.fillStyle = fill;
  ctx.fill();
  ctx.restore();
}

// The table's pattern over a box w × h from its top left corner, in the box's units.
function motif(ctx, t, w, h) {
  const a = t.art, accent = a.accent, rand = seeded(t.name);
  ctx.save();
  if (a.motif === "rays") {
    const cx = w / 2, cy = h * 0.4, R = Math.hypot(w, h);
    for (let k = 0; k < 28; k += 2) {
      const a0 = (k / 28) * 2 * Math.PI, a1 = ((k + 1) / 28) * 2 * Math.PI;
      ctx.beginPath();
      ctx.moveTo(cx, cy);
      ctx.arc(cx, cy, R, a0, a1);
      ctx.fillStyle = rgba(accent, 0.07);
      ctx.fill();
    }
    for (let k = 1; k <= 3; k++) {
      ctx.beginPath();
      ctx.arc(cx, cy, w * 0.16 * k, 0, 2 * Math.PI);
      ctx.lineWidth = w * 0.01;
      ctx.strokeStyle = rgba(accent, 0.1);
      ctx.stroke();
    }
  } else if (a.motif === "stars") {
    const g = ctx.createRadialGradient(w * 0.7, h * 0.25, 0, w * 0.7, h * 0.25, w * 0.9);
    g.addColorStop(0, rgba(accent, 0.16));
    g.addColorStop(1, rgba(accent, 0));
    ctx.fillStyle = g;
    ctx.fillRect(0, 0, w, h);
    for (let k = 0; k < 70; k++) {
      const x = rand() * w, y = rand() * h, r = w * (0.003 + rand() * 0.009);
      insertPath(ctx, "star", [x, y], r);
      ctx.fillStyle = rgba(k % 5 ? "#ffffff" : accent, 0.15 + rand() * 0.35);
      ctx.fill();
    }
    // A crescent moon, high on the right.
    crescent(ctx, w * 0.76, h * 0.14, w * 0.09, rgba("#fff3c4", 0.22));
  } else if (a.motif === "waves") {
    for (let k = 0; k < 9; k++) {
      const y0 = h * (0.5 + k * 0.06);
      ctx.beginPath();
      ctx.moveTo(0, h);
      for (let x = 0; x <= w; x += w / 24) ctx.lineTo(x, y0 + Math.sin(x / w * 9 + k * 1.7) * h * 0.012);
      ctx.lineTo(w, h);
      ctx.closePath();
      ctx.fillStyle = rgba(k % 2 ? accent : t.colors.ramps, 0.045);
      ctx.fill();
    }
    // The beam of a lamp high above, sweeping across the water.
    for (const [from, to] of [[-0.6, -0.35], [0.35, 0.6]]) {
      ctx.beginPath();
      ctx.moveTo(w / 2, h * 0.12);
      ctx.lineTo(w / 2 + w * 1.6 * from, h * 0.12 + w * 0.9);
      ctx.lineTo(w / 2 + w * 1.6 * to, h * 0.12 + w * 0.9);
      ctx.closePath();
      const g = ctx.createLinearGradient(w / 2, h * 0.12, w / 2, h * 0.12 + w * 0.9);
      g.addColorStop(0, rgba(accent, 0.16));
      g.addColorStop(1, rgba(accent, 0));
      ctx.fillStyle = g;
      ctx.fill();
    }
  } else if (a.motif === "hills") {
    [[0.62, 0.08], [0.72, -0.05], [0.84, -0.16]].forEach(([top, k], i) => {
      ctx.beginPath();
      ctx.moveTo(0, h);
      for (let x = 0; x <= w; x += w / 24) ctx.lineTo(x, h * top + Math.sin(x / w * (4 + i) + i * 2) * h * 0.03);
      ctx.lineTo(w, h);
      ctx.closePath();
      ctx.fillStyle = tone(t.colors.playfield, k, 0.7);
      ctx.fill();
    });
    for (let k = 0; k < 60; k++) {
      const x = rand() * w, y = h * (0.6 + rand() * 0.4), r = w * (0.004 + rand() * 0.006);
      ctx.beginPath();
      ctx.arc(x, y, r, 0, 2 * Math.PI);
      ctx.fillStyle = rgba(k % 3 ? accent : "#ffffff", 0.25);
      ctx.fill();
    }
    const g = ctx.createRadialGradient(w * 0.5, h * 0.18, 0, w * 0.5, h * 0.18, w * 0.6);
    g.addColorStop(0, rgba(accent, 0.18));
    g.addColorStop(1, rgba(accent, 0));
    ctx.fillStyle = g;
    ctx.fillRect(0, 0, w, h);
  } else if (a.motif === "checks") {
    const s = w / 14;
    for (let y = 0; y < h; y += s) for (let x = ((y / s) % 2) * s; x < w; x += 2 * s) {
      ctx.fillStyle = rgba(accent, 0.05);
      ctx.fillRect(x, y, s, s);
    }
  }
  ctx.restore();
}

// The playfield: lit from the top, the table's pattern over it, darker towards its edges.
function playfield(ctx, t) {
  const [w, h] = t.size, col = t.colors;
  ctx.save();
  outline(ctx, t);
  const base = ctx.createLinearGradient(0, 0, 0, h);
  base.addColorStop(0, tone(col.playfield, 0.14));
  base.addColorStop(0.55, col.playfield);
  base.addColorStop(1, tone(col.playfield, -0.25));
  ctx.fillStyle = base;
  ctx.fill();
  ctx.clip();
  motif(ctx, t, w, h);
  const edge = ctx.createRadialGradient(w / 2, h * 0.45, Math.min(w, h) * 0.3, w / 2, h * 0.45, Math.hypot(w, h) * 0.6);
  edge.addColorStop(0, "rgba(0, 0, 0, 0)");
  edge.addColorStop(1, "rgba(0, 0, 0, 0.35)");
  ctx.fillStyle = edge;
  ctx.fillRect(0, 0, w, h);
  ctx.restore();
}

// The cabinet's wooden sides and metal rails round the playfield and the apron.
function cabinet(ctx, t) {
  const [w, h] = t.size, A = apronHeight(t), rim = Math.min(10, w * 0.018);
  ctx.beginPath();
  ctx.roundRect(-rim, -rim, w + 2 * rim, h + A + 2 * rim, CORNER + rim);
  const g = ctx.createLinearGradient(-rim, 0, w + rim, 0);
  g.addColorStop(0, tone(t.art.rails, -0.55));
  g.addColorStop(0.03, tone(t.art.rails, 0.1));
  g.addColorStop(0.5, tone(t.art.rails, -0.35));
  g.addColorStop(0.97, tone(t.art.rails, 0.1));
  g.addColorStop(1, tone(t.art.rails, -0.55));
  ctx.fillStyle = g;
  ctx.fill();
}

// Lines of text broken to fit `width` at the context's font.
function wrap(ctx, text, width) {
  const rows = [""];
  for (const word of text.split(/\s+/).filter(Boolean)) {
    const next = rows.at(-1) ? `${rows.at(-1)} ${word}` : word;
    if (ctx.measureText(next).width <= width || !rows.at(-1)) rows[rows.length - 1] = next; else rows.push(word);
  }
  return rows;
}

// What the apron's card says: the table's own words, or how its game goes.
function cardText(t) {
  if (t.art.card) return t.art.card;
  const r = t.rules, lock = t.saucers.some(s => s.role === "lock");
  const goal = lock ? `Lock ${r.locks} for multiball.` : r.modes.length ? `${r.modes.length} modes${r.wizard ? `, then ${r.wizard.name}` : ""}.` : "";
  return `${t.balls} balls a game. ${goal}`;
}

// A card on the apron: a printed panel with a few lines of small type.
function card(ctx, t, x, y, w, h, text) {
  ctx.beginPath();
  ctx.roundRect(x, y, w, h, h * 0.12);
  ctx.fillStyle = "#ecebe4";
  ctx.fill();
  ctx.lineWidth = h * 0.05;
  ctx.strokeStyle = tone(t.art.accent, -0.2);
  ctx.stroke();
  const size = h * 0.22;
  ctx.font = `700 ${size}px system-ui, sans-serif`;
  ctx.fillStyle = "#20222a";
  ctx.textAlign = "center";
  ctx.textBaseline = "middle";
  const rows = wrap(ctx, text.toUpperCase(), w * 0.9).slice(0, 3);
  rows.forEach((row, i) => ctx.fillText(row, x + w / 2, y + h / 2 + (i - (rows.length - 1) / 2) * size * 1.2, w * 0.92));
}

// The apron under the playfield: a metal plate with the table's name between two cards.
function apron(ctx, t) {
  const [w, h] = t.size, A = apronHeight(t), art = t.art;
  ctx.save();
  ctx.beginPath();
  ctx.roundRect(0, h, w, A, [0, 0, CORNER * 0.6, CORNER * 0.6]);
  const g = ctx.createLinearGradient(0, h, 0, h + A);
  g.addColorStop(0, tone(art.apron, 0.3));
  g.addColorStop(0.12, art.apron);
  g.addColorStop(1, tone(art.apron, -0.35));
  ctx.fillStyle = g;
  ctx.fill();
  ctx.fillStyle = "rgba(0, 0, 0, 0.45)";
  ctx.fillRect(0, h, w, A * 0.06);
  const cw = w * 0.27, ch = A * 0.66, cy = h + A * 0.2;
  card(ctx, t, w * 0.035, cy, cw, ch, cardText(t));
  const r = t.rules;
  card(ctx, t, w - w * 0.035 - cw, cy, cw, ch,
       `${r.ballSave ? `Ball save ${r.ballSave} s. ` : ""}${r.tiltWarnings} tilt warning${r.tiltWarnings === 1 ? "" : "s"}.`);
  let size = A * 0.42;
  ctx.font = `900 ${size}px system-ui, sans-serif`;
  const room = w - 2 * (w * 0.05 + cw);
  const wide = ctx.measureText(t.name.toUpperCase()).width;
  if (wide > room) { size *= room / wide; ctx.font = `900 ${size}px system-ui, sans-serif`; }
  ctx.textAlign = "center";
  ctx.textBaseline = "middle";
  ctx.lineWidth = size * 0.16;
  ctx.strokeStyle = "rgba(0, 0, 0, 0.7)";
  ctx.strokeText(t.name.toUpperCase(), w / 2, h + A * 0.54);
  const title = ctx.createLinearGradient(0, h + A * 0.3, 0, h + A * 0.8);
  title.addColorStop(0, tone(art.accent, 0.45));
  title.addColorStop(1, tone(art.accent, -0.1));
  ctx.fillStyle = title;
  ctx.fillText(t.name.toUpperCase(), w / 2, h + A * 0.54);
  ctx.restore();
}

// A picture for the backglass, centred on (x, y) and about `s` across.
function emblem(ctx, t, x, y, s) {
  const accent = t.art.accent, col = t.colors;
  ctx.save();
  ctx.translate(x, y);
  const glow = ctx.createRadialGradient(0, 0, 0, 0, 0, s * 0.7);
  glow.addColorStop(0, rgba(accent, 0.45));
  glow.addColorStop(1, rgba(accent, 0));
  ctx.fillStyle = glow;
  ctx.fillRect(-s, -s, 2 * s, 2 * s);
  const fill = ctx.createLinearGradient(0, -s / 2, 0, s / 2);
  fill.addColorStop(0, tone(accent, 0.5));
  fill.addColorStop(1, tone(accent, -0.25));
  ctx.fillStyle = fill;
  ctx.strokeStyle = "rgba(0, 0, 0, 0.6)";
  ctx.lineWidth = s * 0.02;
  const e = t.art.emblem;
  if (e === "sun") {
    for (let k = 0; k < 16; k++) {
      ctx.save();
      ctx.rotate(k * Math.PI / 8);
      ctx.beginPath();
      ctx.moveTo(-s * 0.05, -s * 0.26);
      ctx.lineTo(0, -s * 0.46);
      ctx.lineTo(s * 0.05, -s * 0.26);
      ctx.fill();
      ctx.restore();
    }
    ctx.beginPath();
    ctx.arc(0, 0, s * 0.23, 0, 2 * Math.PI);
    ctx.fill();
    ctx.stroke();
  } else if (e === "moon") {
    // An owl on a branch under a crescent moon.
    crescent(ctx, s * 0.22, -s * 0.28, s * 0.2, fill);
    ctx.fillStyle = tone(col.playfield, -0.5);
    ctx.fillRect(-s * 0.5, s * 0.3, s, s * 0.05);
    ctx.beginPath();
    ctx.ellipse(-s * 0.05, s * 0.08, s * 0.17, s * 0.23, 0, 0, 2 * Math.PI);
    ctx.moveTo(-s * 0.2, -s * 0.08);
    ctx.lineTo(-s * 0.2, -s * 0.22);
    ctx.lineTo(-s * 0.1, -s * 0.12);
    ctx.lineTo(s * 0.0, -s * 0.12);
    ctx.lineTo(s * 0.1, -s * 0.22);
    ctx.lineTo(s * 0.1, -s * 0.08);
    ctx.fillStyle = tone(col.playfield, -0.25);
    ctx.fill();
    for (const ex of [-s * 0.11, s * 0.01]) {
      ctx.beginPath();
      ctx.arc(ex, -s * 0.04, s * 0.055, 0, 2 * Math.PI);
      ctx.fillStyle = tone(accent, 0.3);
      ctx.fill();
      ctx.beginPath();
      ctx.arc(ex, -s * 0.04, s * 0.022, 0, 2 * Math.PI);
      ctx.fillStyle = "#101018";
      ctx.fill();
    }
    ctx.beginPath();
    ctx.moveTo(-s * 0.07, s * 0.0);
    ctx.lineTo(-s * 0.03, s * 0.0);
    ctx.lineTo(-s * 0.05, s * 0.05);
    ctx.fillStyle = tone(col.flippers, 0);
    ctx.fill();
  } else if (e === "beacon") {
    for (const side of [-1, 1]) {
      ctx.beginPath();
      ctx.moveTo(0, -s * 0.3);
      ctx.lineTo(side * s * 0.9, -s * 0.55);
      ctx.lineTo(side * s * 0.9, -s * 0.05);
      ctx.closePath();
      const beam = ctx.createLinearGradient(0, 0, side * s * 0.9, 0);
      beam.addColorStop(0, rgba(accent, 0.6));
      beam.addColorStop(1, rgba(accent, 0));
      ctx.fillStyle = beam;
      ctx.fill();
    }
    ctx.beginPath();
    ctx.moveTo(-s * 0.09, -s * 0.22);
    ctx.lineTo(s * 0.09, -s * 0.22);
    ctx.lineTo(s * 0.15, s * 0.45);
    ctx.lineTo(-s * 0.15, s * 0.45);
    ctx.closePath();
    ctx.fillStyle = "#f2efe6";
    ctx.fill();
    ctx.save();
    ctx.clip();
    ctx.fillStyle = tone(col.targets, -0.1);
    for (let k = 0; k < 3; k++) ctx.fillRect(-s * 0.2, -s * 0.1 + k * s * 0.2, s * 0.4, s * 0.09);
    ctx.restore();
    ctx.beginPath();
    ctx.roundRect(-s * 0.08, -s * 0.36, s * 0.16, s * 0.14, s * 0.03);
    ctx.fillStyle = tone(accent, 0.5);
    ctx.fill();
    ctx.beginPath();
    ctx.moveTo(-s * 0.11, -s * 0.36);
    ctx.lineTo(0, -s * 0.45);
    ctx.lineTo(s * 0.11, -s * 0.36);
    ctx.fillStyle = "#30343c";
    ctx.fill();
  } else if (e === "crown") {
    ctx.beginPath();
    ctx.moveTo(-s * 0.4, s * 0.2);
    ctx.lineTo(-s * 0.45, -s * 0.25);
    ctx.lineTo(-s * 0.2, -s * 0.02);
    ctx.lineTo(0, -s * 0.35);
    ctx.lineTo(s * 0.2, -s * 0.02);
    ctx.lineTo(s * 0.45, -s * 0.25);
    ctx.lineTo(s * 0.4, s * 0.2);
    ctx.closePath();
    ctx.fill();
    ctx.stroke();
    for (const jx of [-0.22, 0, 0.22]) {
      ctx.beginPath();
      ctx.arc(jx * s, s * 0.1, s * 0.045, 0, 2 * Math.PI);
      ctx.fillStyle = col.bumpers;
      ctx.fill();
    }
  } else {
    insertPath(ctx, "star", [0, 0], s * 0.3);
    ctx.fill();
    ctx.stroke();
  }
  ctx.restore();
}

export { CORNER, apronHeight, outline, motif, playfield, cabinet, apron, emblem, seeded };
