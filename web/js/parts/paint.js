// What the parts paint themselves with: their boxes, colours lit and shaded, shadows, metal, the
// glass over an insert and the insert shapes.

// The box a part covers when drawn: its points, with room to spare around them.
const around = (points, pad) => {
  const xs = points.map(p => p[0]), ys = points.map(p => p[1]);
  return [Math.min(...xs) - pad, Math.min(...ys) - pad, Math.max(...xs) + pad, Math.max(...ys) + pad];
};

// Where the light falls from: raised parts cast their shadows this far down and right, in
// millimetres for each millimetre of height.
const SHADOW = [0.35, 0.55];
const SHADE = "rgba(0, 0, 0, 0.38)";

const rgbOf = hex => {
  const h = hex.length === 4 ? [...hex.slice(1)].map(c => c + c).join("") : hex.slice(1);
  return [0, 2, 4].map(i => parseInt(h.slice(i, i + 2), 16));
};
// A colour mixed towards white (k > 0) or black (k < 0), as a CSS colour.
const tone = (hex, k, alpha = 1) => {
  const to = k > 0 ? 255 : 0, f = Math.abs(k);
  const [r, g, b] = rgbOf(hex).map(c => Math.round(c + (to - c) * f));
  return alpha < 1 ? `rgba(${r}, ${g}, ${b}, ${alpha})` : `rgb(${r}, ${g}, ${b})`;
};
const rgba = (hex, alpha) => tone(hex, 0, alpha);

// `trace` lays a path on ctx; it is filled as the shadow of something `height` mm up.
function shadow(ctx, height, trace) {
  ctx.save();
  ctx.translate(SHADOW[0] * height, SHADOW[1] * height);
  ctx.beginPath();
  trace();
  ctx.fillStyle = SHADE;
  ctx.fill();
  ctx.restore();
}

// A polyline stroked as a metal rail `width` wide: its shadow, a dark edge, the metal and a line
// of light along its top.
function rail(ctx, points, width, color, height = 3) {
  const trace = (dx = 0, dy = 0) => {
    ctx.beginPath();
    points.forEach(([x, y], k) => (k ? ctx.lineTo(x + dx, y + dy) : ctx.moveTo(x + dx, y + dy)));
  };
  trace(SHADOW[0] * height, SHADOW[1] * height);
  ctx.lineWidth = width + 1;
  ctx.strokeStyle = SHADE;
  ctx.stroke();
  trace();
  ctx.lineWidth = width + 1.2;
  ctx.strokeStyle = tone(color, -0.6);
  ctx.stroke();
  ctx.lineWidth = width;
  ctx.strokeStyle = tone(color, -0.15);
  ctx.stroke();
  trace(-width * 0.15, -width * 0.18);
  ctx.lineWidth = Math.max(0.6, width * 0.3);
  ctx.strokeStyle = tone(color, 0.6, 0.85);
  ctx.stroke();
}

// The glass over an insert: a soft light on its upper left and a rim.
function glass(ctx, x, y, r) {
  const g = ctx.createRadialGradient(x - r * 0.35, y - r * 0.45, r * 0.05, x - r * 0.2, y - r * 0.3, r * 0.9);
  g.addColorStop(0, "rgba(255, 255, 255, 0.6)");
  g.addColorStop(1, "rgba(255, 255, 255, 0)");
  ctx.beginPath();
  ctx.arc(x, y, r, 0, 2 * Math.PI);
  ctx.fillStyle = g;
  ctx.fill();
}

// The outline of an insert, as a path: a circle, a five-pointed star, or an arrow pointing along
// `angle` (radians); `r` is the size of a circle insert.
function insertPath(ctx, shape, [x, y], r, angle = -Math.PI / 2) {
  ctx.beginPath();
  if (shape === "star") {
    const R = r * 1.45;
    for (let k = 0; k < 10; k++) {
      const a = -Math.PI / 2 + k * Math.PI / 5, d = k % 2 ? R * 0.45 : R;
      ctx.lineTo(x + Math.cos(a) * d, y + Math.sin(a) * d);
    }
  } else if (shape === "arrow") {
    const u = [Math.cos(angle), Math.sin(angle)], n = [-u[1], u[0]], L = r * 1.5, W = r * 1.05;
    const at = (a, b) => ctx.lineTo(x + u[0] * a + n[0] * b, y + u[1] * a + n[1] * b);
    at(L, 0); at(-L * 0.1, W); at(-L * 0.1, W * 0.45); at(-L, W * 0.45); at(-L, -W * 0.45); at(-L * 0.1, -W * 0.45); at(-L * 0.1, -W);
  } else {
    ctx.arc(x, y, r, 0, 2 * Math.PI);
  }
  ctx.closePath();
}

// How far an insert of this shape reaches from its centre.
const reach = (shape, r) => (shape === "circle" ? r : r * 1.5);

// A lamp under a plastic insert of some shape: dim coloured plastic when out, its light and a
// halo as bright as it is lit, the glass over it either way.
function insert(r, shape, at, radius, color, on, angle) {
  const ctx = r.ctx, size = r.lampSize(radius);
  if (on >= 0.5) {
    const g = ctx.createRadialGradient(at[0], at[1], size * 0.5, at[0], at[1], size * 2.2);
    g.addColorStop(0, rgba(color, 0.55 * on));
    g.addColorStop(1, rgba(color, 0));
    r.disc(at[0], at[1], size * 2.2, g);
  }
  insertPath(ctx, shape, at, size, angle);
  ctx.fillStyle = on > 0 ? tone(color, -0.45 + 0.45 * on) : tone(color, -0.5);
  ctx.fill();
  if (on >= 0.5) {
    insertPath(ctx, shape, at, size * 0.55, angle);
    ctx.fillStyle = tone(color, 0.55 * on);
    ctx.fill();
  }
  insertPath(ctx, shape, at, size, angle);
  ctx.lineWidth = Math.max(0.8, size * 0.14);
  ctx.strokeStyle = "rgba(0, 0, 0, 0.55)";
  ctx.stroke();
  glass(ctx, at[0], at[1], reach(shape, size) * 0.9);
}

export { around, SHADOW, SHADE, tone, rgba, shadow, rail, glass, insertPath, reach, insert };
