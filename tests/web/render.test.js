import test from "node:test";
import assert from "node:assert/strict";
import * as schema from "../../web/js/schema.js";
import { Game } from "../../web/js/game.js";
import { Renderer } from "../../web/js/render.js";
import { fixture } from "./fixture.js";

// A canvas whose context records every call; enough of one for the renderer.
function canvas(width, height) {
  const calls = [];
  const ctx = new Proxy({}, {
    get: (t, k) => (k in t ? t[k] : (...args) => { calls.push([k, ...args]); return { addColorStop() {} }; }),
  });
  return { clientWidth: width, clientHeight: height, width: 0, height: 0, calls, getContext: () => ctx };
}

globalThis.window = { devicePixelRatio: 1 };
globalThis.document = { createElement: () => canvas(0, 0) };

function setup() {
  const { table } = schema.load(JSON.stringify(fixture({ bumpers: [{ at: [300, 400] }] })));
  const g = new Game(table), c = canvas(800, 1000), r = new Renderer(c);
  const frame = (dt = 0.016) => {
    c.calls.length = 0;
    r.draw(g, null, 1, dt, 0);
    return c.calls.filter(([k]) => k === "drawImage").map(([, , x, y, w, h]) => [x, y, w, h]);
  };
  return { g, c, r, frame };
}

// Whether the device rectangle lies within `pad` device pixels of the table point.
const near = (r, [x, y], pad, renderer) => {
  const [sx, sy] = renderer.toScreen(x, y);
  return r[0] >= sx - pad && r[1] >= sy - pad && r[0] + r[2] <= sx + pad && r[1] + r[3] <= sy + pad;
};

test("the first frame copies the whole still layer; later ones only what moved or changed", () => {
  const { g, c, r, frame } = setup();
  assert.deepEqual(frame(), [[0, 0, c.width, c.height]]);
  assert.deepEqual(frame(), [], "nothing changed, nothing drawn");

  const b = g.world.ball, from = [b.x, b.y];
  b.x -= 40;
  const moved = frame(), pad = (g.world.r * 1.7 + 3) * r.view.scale + 2;  // the ball and its shadow
  assert.equal(moved.length, 2);
  assert.ok(near(moved[0], from, pad, r) && near(moved[1], [b.x, b.y], pad, r), JSON.stringify(moved));
  assert.ok(c.calls.some(([k]) => k === "createRadialGradient"), "the ball is drawn again");

  r.flash("bumper", 0);
  const lit = frame();
  assert.equal(lit.length, 1, "a part that stays put is copied back once");
  assert.ok(lit.every(box => near(box, [300, 400], (28 + 16 + 5) * r.view.scale, r)), JSON.stringify(lit));
  assert.deepEqual(frame(0.001), [], "still lit, its ring no further out");
  assert.equal(frame(0.05).length, 1, "the ring spreads");
  assert.equal(frame(0.5).length, 1, "the light going out is drawn");
  assert.deepEqual(frame(0.05), []);
});

test("a new size, a new game or a ball that leaves draws what it must", () => {
  const { g, c, r, frame } = setup();
  frame();
  c.clientWidth = 700;
  assert.deepEqual(frame(), [[0, 0, 700, 1000]]);
  g.world.ball.live = false;
  const gone = frame();
  assert.equal(gone.length, 1);
  r.draw(new Game(g.table), null, 1, 0.016, 0);
  assert.deepEqual(c.calls.filter(([k]) => k === "drawImage").at(-1).slice(2, 6), [0, 0, 700, 1000]);
});

test("a drained ball stays drawn while its bonus counts, and goes with the game", () => {
  const { g, r, frame } = setup();
  frame();
  const b = g.world.ball;
  b.live = false;
  g.state = "bonus";
  assert.deepEqual(frame(), [], "counting the bonus: the ball where it drained");
  g.state = "over";
  const gone = frame();
  assert.equal(gone.length, 1);
  assert.ok(gone[0][0] <= r.toScreen(b.x, b.y)[0] && r.toScreen(b.x, b.y)[0] <= gone[0][0] + gone[0][2], "the ball's box is painted over");
});

test("in a wide window the players' scores on the backglass are painted again when they change, and only they", () => {
  const { table } = schema.load(JSON.stringify(fixture({ bumpers: [{ at: [300, 400] }] })));
  const g = new Game(table), c = canvas(1920, 1080), r = new Renderer(c);
  const frame = scores => {
    c.calls.length = 0;
    r.draw(g, null, 1, 0.016, "", scores);
    return c.calls.filter(([k]) => k === "drawImage").map(([, , x, y, w, h]) => [x, y, w, h]);
  };
  frame({ up: 0, list: [0] });
  assert.deepEqual(frame({ up: 0, list: [0] }), []);
  const [changed, more] = frame({ up: 0, list: [1500] }), glass = r.place.backglass;
  assert.ok(changed && !more && changed[0] >= glass.x - 2 && changed[0] + changed[2] <= glass.x + glass.w + 2, JSON.stringify(changed));
  assert.ok(c.calls.some(([k, text]) => k === "fillText" && text === "1,500"));
  assert.equal(frame({ up: 1, list: [1500, 0] }).length, 1, "a second player joins");
  assert.ok(c.calls.some(([k, text]) => k === "fillText" && text === "PLAYER 2"));
});
