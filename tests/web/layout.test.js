import test from "node:test";
import assert from "node:assert/strict";
import fs from "node:fs";
import path from "node:path";
import { layout } from "../../web/js/layout.js";
import * as schema from "../../web/js/schema.js";
import { Game } from "../../web/js/game.js";
import { Renderer } from "../../web/js/render.js";
import { having } from "../../web/js/parts/index.js";
import { shipped } from "../../web/tables/shipped.js";

const inside = (a, b) => a.x >= b.x - 0.01 && a.y >= b.y - 0.01 && a.x + a.w <= b.x + b.w + 0.01 && a.y + a.h <= b.y + b.h + 0.01;
const apart = (a, b) => a.x + a.w <= b.x + 0.01 || b.x + b.w <= a.x + 0.01 || a.y + a.h <= b.y + 0.01 || b.y + b.h <= a.y + 0.01;
const SIZES = [[1280, 720], [1920, 1080], [2560, 1440], [1080, 1920]];

test("the table, the score display, the backglass and the controller mark fill windows of every shape without meeting", () => {
  const cases = [  // window, table size, portrait, with a backglass
    [[1920, 1080], [560, 1160], false, true], [[1280, 720], [640, 1250], false, true],
    [[2560, 1440], [560, 1160], false, true], [[3440, 1440], [560, 1160], false, true],
    [[1000, 760], [560, 1160], false, false], [[1080, 1920], [560, 1160], true, false],
    [[720, 1280], [640, 1250], true, false], [[800, 600], [1800, 900], true, false], [[160, 120], [560, 1160], true, false],
  ];
  for (const [[w, h], size, portrait, glass] of cases) {
    const l = layout(w, h, size), t = l.table, box = { x: t.x, y: t.y, w: size[0] * t.scale, h: size[1] * t.scale };
    const what = `${w}x${h}, table ${size}`, screen = { x: 0, y: 0, w, h };
    assert.equal(l.portrait, portrait, what);
    assert.ok(inside(box, screen) && inside(l.column, screen) && inside(l.pad, screen), what);
    assert.ok(apart(box, l.column), `${what}: the table and the column meet`);
    assert.ok(inside(l.display, l.column), `${what}: the display leaves its column`);
    assert.ok(Math.abs(l.display.w / l.display.h - 4) < 1e-9, `${what}: the dots stay square`);
    assert.ok(apart(l.pad, box) && apart(l.pad, l.display), `${what}: the controller mark covers the table or the display`);
    assert.equal(!!l.backglass, glass, what);
    if (glass) {
      assert.ok(inside(l.backglass, screen) && apart(l.backglass, box) && apart(l.backglass, l.column) && apart(l.backglass, l.pad), what);
      assert.ok(Math.abs(box.x + box.w / 2 - w / 2) < 0.01, `${what}: the table is centred`);
      assert.ok(l.backglass.x + l.backglass.w > w - 25 && l.column.x < 25, `${what}: the backglass and the column take the width`);
    }
    if (!portrait) assert.ok(Math.abs(box.h - (h - 24)) < 0.01, `${what}: the table takes the whole height`);
    else assert.ok(box.w > w - 25 || box.h + l.column.h > h - 37, `${what}: the table fills the width or what is left of the height`);
  }
});

test("at 1280 × 720 the display's smallest letters, five dots tall, are over 12 px", () => {
  for (const size of [[560, 1160], [640, 1250]]) assert.ok(layout(1280, 720, size).display.h / 32 * 5 >= 12);
});

// The shipped tables and the examples, each drawn by the renderer on a canvas that takes its
// calls and does nothing with them.
const examples = path.join(import.meta.dirname, "..", "..", "examples");
const tables = [...shipped.map(t => JSON.stringify(t)),
                ...fs.readdirSync(examples).filter(f => f.endsWith(".pinball")).map(f => fs.readFileSync(path.join(examples, f), "utf8"))]
  .map(text => schema.load(text).table);

function canvas(width, height) {
  const ctx = new Proxy({}, { get: (t, k) => (k in t ? t[k] : () => ({ addColorStop() {}, width: 0 })) });
  return { clientWidth: width, clientHeight: height, width: 0, height: 0, getContext: () => ctx };
}

// How far a box lies from a capsule [a, b, radius], measured along the capsule a millimetre at a time.
function gap([x0, y0, x1, y1], [a, b, radius]) {
  const steps = Math.max(1, Math.ceil(Math.hypot(b[0] - a[0], b[1] - a[1])));
  let least = Infinity;
  for (let k = 0; k <= steps; k++) {
    const x = a[0] + (b[0] - a[0]) * k / steps, y = a[1] + (b[1] - a[1]) * k / steps;
    least = Math.min(least, Math.hypot(Math.max(x0 - x, 0, x - x1), Math.max(y0 - y, 0, y - y1)));
  }
  return least - radius;
}

test("on every shipped table at every common window size the inserts' labels keep off rails, parts, lamps and each other", () => {
  globalThis.window = { devicePixelRatio: 1 };
  globalThis.document = { createElement: () => canvas(0, 0) };
  for (const t of tables) for (const [w, h] of SIZES) {
    const r = new Renderer(canvas(w, h));
    r.draw(new Game(t), null, 1, 0);
    const boxes = r.labels.places, shapes = having("outline").flatMap(p => p.outline(t));
    const lamps = t.lights.map(l => [l.at, l.at, r.lampSize(l.radius)]);
    boxes.forEach((box, i) => {
      if (!box) return;
      const what = `${t.name} at ${w}x${h}: ${t.lights[i].label}`;
      assert.ok(box[0] >= 0 && box[1] >= 0 && box[2] <= t.size[0] && box[3] <= t.size[1], `${what} leaves the playfield`);
      for (const s of [...shapes, ...lamps]) assert.ok(gap(box, s) > -0.5, `${what} covers ${JSON.stringify(s)}`);
      for (const o of boxes.slice(i + 1)) if (o) assert.ok(apart({ x: box[0], y: box[1], w: box[2] - box[0], h: box[3] - box[1] },
                                                                  { x: o[0], y: o[1], w: o[2] - o[0], h: o[3] - o[1] }), `${what} meets another label`);
    });
  }
});
