// The backglass beside a table in a wide window: the table's art and its name on the glass, and
// under it a window for each player's score. Boxes are in device pixels of the table's canvas;
// the glass is painted once with the still layer, the scores whenever they change.
import { tone, rgba } from "./parts/paint.js";
import { motif, emblem } from "./art.js";

// The glass and the score windows in the backglass's box.
function boxes([x, y, w, h]) {
  const frame = Math.max(4, w * 0.025), gh = Math.min(h * 0.72, w * 0.95), below = h - gh - 2 * frame;
  // The scores take what they need of the room below the glass, in its middle.
  const need = Math.min(below, (w - 2 * frame) * 0.34);
  return { glass: [x + frame, y + frame, w - 2 * frame, gh - 2 * frame],
           scores: [x + frame, y + gh + frame + (below - need) / 2, w - 2 * frame, need] };
}

function paint(ctx, t, box) {
  const [x, y, w, h] = box, col = t.colors, { glass } = boxes(box);
  ctx.save();
  ctx.beginPath();
  ctx.roundRect(x, y, w, h, w * 0.03);
  const cab = ctx.createLinearGradient(x, y, x + w, y);
  cab.addColorStop(0, tone(t.art.rails, -0.75));
  cab.addColorStop(0.5, tone(t.art.rails, -0.55));
  cab.addColorStop(1, tone(t.art.rails, -0.8));
  ctx.fillStyle = cab;
  ctx.fill();

  const [gx, gy, gw, gh] = glass;
  ctx.beginPath();
  ctx.roundRect(gx, gy, gw, gh, gw * 0.02);
  const bg = ctx.createLinearGradient(0, gy, 0, gy + gh);
  bg.addColorStop(0, tone(col.playfield, 0.1));
  bg.addColorStop(1, tone(col.background, -0.3));
  ctx.fillStyle = bg;
  ctx.fill();
  ctx.save();
  ctx.clip();
  ctx.translate(gx, gy);
  motif(ctx, t, gw, gh);
  emblem(ctx, t, gw / 2, gh * 0.42, Math.min(gw, gh) * 0.62);
  title(ctx, t, gw, gh);
  // The glass itself: a sheen across its top.
  const sheen = ctx.createLinearGradient(0, 0, gw * 0.4, gh);
  sheen.addColorStop(0, "rgba(255, 255, 255, 0.12)");
  sheen.addColorStop(0.4, "rgba(255, 255, 255, 0)");
  ctx.fillStyle = sheen;
  ctx.fillRect(0, 0, gw, gh);
  ctx.restore();
  ctx.lineWidth = Math.max(2, w * 0.008);
  ctx.strokeStyle = tone(t.art.accent, -0.3);
  ctx.stroke();
  ctx.restore();
}

// The table's name across the foot of the glass, as large as it fits.
function title(ctx, t, w, h) {
  const name = t.name.toUpperCase();
  let size = h * 0.15;
  ctx.font = `900 ${size}px system-ui, sans-serif`;
  const wide = ctx.measureText(name).width;
  if (wide > w * 0.9) { size *= w * 0.9 / wide; ctx.font = `900 ${size}px system-ui, sans-serif`; }
  ctx.textAlign = "center";
  ctx.textBaseline = "middle";
  const at = h * 0.84;
  ctx.shadowColor = rgba(t.art.accent, 0.8);
  ctx.shadowBlur = size * 0.4;
  ctx.lineWidth = size * 0.14;
  ctx.strokeStyle = "rgba(0, 0, 0, 0.85)";
  ctx.strokeText(name, w / 2, at);
  ctx.shadowBlur = 0;
  const fill = ctx.createLinearGradient(0, at - size / 2, 0, at + size / 2);
  fill.addColorStop(0, "#ffffff");
  fill.addColorStop(0.45, tone(t.art.accent, 0.3));
  fill.addColorStop(1, tone(t.art.accent, -0.3));
  ctx.fillStyle = fill;
  ctx.fillText(name, w / 2, at);
}

// The players' score windows: one, or two to a row; the player up is lit.
function scores(ctx, box, { up, list }) {
  const [x, y, w, h] = boxes(box).scores, n = list.length, cols = n > 1 ? 2 : 1, rows = Math.ceil(n / cols);
  const gap = w * 0.03, cw = (w - gap * (cols - 1)) / cols, chh = Math.min((h - gap * (rows - 1)) / rows, cw * 0.32);
  ctx.save();
  list.forEach((score, i) => {
    const cx = x + (i % cols) * (cw + gap), cy = y + Math.floor(i / cols) * (chh + gap), on = i === up;
    ctx.beginPath();
    ctx.roundRect(cx, cy, cw, chh, chh * 0.12);
    ctx.fillStyle = "#07080c";
    ctx.fill();
    ctx.lineWidth = Math.max(1.5, chh * 0.03);
    ctx.strokeStyle = on ? "#ff9a2a" : "#3a3020";
    ctx.stroke();
    const label = chh * 0.2, digits = Math.min(chh * 0.5, cw / 9);
    ctx.textAlign = "center";
    ctx.textBaseline = "middle";
    ctx.font = `700 ${label}px system-ui, sans-serif`;
    ctx.fillStyle = on ? "#ffb050" : "#7a5a30";
    ctx.fillText(`PLAYER ${i + 1}`, cx + cw / 2, cy + chh * 0.2);
    ctx.font = `700 ${digits}px ui-monospace, monospace`;
    ctx.fillStyle = on ? "#ffcf70" : "#a07038";
    ctx.fillText(score.toLocaleString("en"), cx + cw / 2, cy + chh * 0.62);
  });
  ctx.restore();
}

export { boxes, paint, scores };
