import test from "node:test";
import assert from "node:assert/strict";
import { layout } from "../../web/js/layout.js";

const inside = (a, b) => a.x >= b.x - 0.01 && a.y >= b.y - 0.01 && a.x + a.w <= b.x + b.w + 0.01 && a.y + a.h <= b.y + b.h + 0.01;
const apart = (a, b) => a.x + a.w <= b.x + 0.01 || b.x + b.w <= a.x + 0.01 || a.y + a.h <= b.y + 0.01 || b.y + b.h <= a.y + 0.01;

test("the table and the score display fill windows of every shape without meeting", () => {
  const cases = [  // window, table size, portrait, what the table fills
    [[1920, 1080], [560, 1100], false, "height"], [[1280, 720], [640, 1180], false, "height"],
    [[3440, 1440], [560, 1100], false, "height"], [[1024, 768], [560, 1100], false, "height"],
    [[1080, 1920], [560, 1100], true, "width or height"], [[720, 1280], [640, 1180], true, "width or height"],
    [[800, 600], [1800, 900], true, "width or height"], [[160, 120], [560, 1100], true, "width or height"],
  ];
  for (const [[w, h], size, portrait] of cases) {
    const l = layout(w, h, size), t = l.table, box = { x: t.x, y: t.y, w: size[0] * t.scale, h: size[1] * t.scale };
    const what = `${w}x${h}, table ${size}`;
    assert.equal(l.portrait, portrait, what);
    assert.ok(inside(box, { x: 0, y: 0, w, h }) && inside(l.column, { x: 0, y: 0, w, h }), what);
    assert.ok(apart(box, l.column), `${what}: the table and the column meet`);
    assert.ok(inside(l.display, l.column), `${what}: the display leaves its column`);
    assert.ok(Math.abs(l.display.w / l.display.h - 4) < 1e-9, `${what}: the dots stay square`);
    if (!portrait) assert.ok(Math.abs(box.h - (h - 24)) < 0.01, `${what}: the table takes the whole height`);
    else assert.ok(box.w > w - 25 || box.h + l.column.h > h - 37, `${what}: the table fills the width or what is left of the height`);
  }
});

test("at 1280 × 720 the display's smallest letters, five dots tall, are over 12 px", () => {
  for (const size of [[560, 1100], [640, 1180]]) assert.ok(layout(1280, 720, size).display.h / 32 * 5 >= 12);
});
