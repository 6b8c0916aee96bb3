// The lamps and the score display, over the page's own rules.
import test from "node:test";
import assert from "node:assert/strict";
import * as schema from "../../web/js/schema.js";
import { Display, attractPages } from "../../web/js/display.js";
import { Game } from "../../web/js/game.js";
import { Lights } from "../../web/js/lights.js";
import { layout } from "../../web/js/layout.js";
import { fixture } from "./fixture.js";

globalThis.devicePixelRatio = 1;

const game = () => new Game(schema.load(JSON.stringify(fixture({
  version: 2,
  lanes: [{ at: [100, 100], group: "top" }, { at: [200, 100], group: "top" }],
  saucers: [{ at: [450, 300], role: "lock" }, { at: [150, 400], role: "mode" }],
  paths: [{ mouth: [[400, 600], [500, 600]], points: [[450, 200], [100, 800]] }],
  lights: [{ at: [300, 500], rule: "lock", label: "LOCK" }, { at: [330, 500], rule: "ballSave", label: "AGAIN" }],
  rules: { mode: { name: "Hurry", goal: "path", count: 2, seconds: 20, award: 10000 } },
}))).table);
const feed = (g, e) => { const more = []; g.apply(e, more); return [e, ...more]; };
// An insert's levels over two seconds of the game's time.
const levels = (lights, state) => Array.from({ length: 40 }, (_, i) => { lights.step(0, i * 0.05); return lights.level(state, [0.5, 0.5]); });

test("inserts follow the rules: lit shots flash, collected ones stay lit, jackpot shots chase", () => {
  const g = game(), state = (kind, i) => Lights.state(kind, i, g);
  assert.equal(state("lane", 0), "fast", "the skill lane flashes while the ball waits");
  assert.equal(state("light", 0), "flash", "the lock is lit at the start: its light flashes");
  assert.equal(state("saucer", 0), "flash");
  assert.equal(state("light", 1), "on", "the ball save is steady until it runs out");
  feed(g, { type: "launch", ball: g.world.ball });
  feed(g, { type: "lane", index: 1 });
  assert.equal(state("lane", 1), "on", "a collected lane stays lit");
  assert.equal(state("path", 0), "off");
  const more = [];
  g.startMultiball(more);
  assert.equal(state("path", 0), "chase");
  g.tilted = true;
  assert.deepEqual([state("path", 0), state("saucer", 0)], ["off", "off"], "a tilt puts the inserts out");

  const lights = new Lights();
  assert.ok(levels(lights, "on").every(v => v === 1));
  assert.ok(levels(lights, "off").every(v => v === 0));
  const flash = levels(lights, "flash"), fast = levels(lights, "fast");
  assert.ok(flash.includes(0) && flash.includes(1));
  const changes = v => v.filter((x, i) => i && x !== v[i - 1]).length;
  assert.ok(changes(fast) > changes(flash), "running out flashes faster");
  const chase = [0, 1, 2].map(k => { lights.step(0, 0.2); return lights.level("chase", [0.5, 0.5], k); });
  assert.deepEqual(chase.filter(v => v === 1).length, 1, "one lamp of a chase at a time");
});

test("a light show takes every insert over for its length; the attract show runs as long as the demo", () => {
  const g = game(), lights = new Lights();
  for (const [type, seconds] of [["multiball", 3], ["jackpot", 1.6], ["mode", 1.5]]) {
    lights.reset();
    lights.event({ type }, g);
    const seen = new Set();
    for (let t = 0; t < seconds - 0.05; t += 0.05) {
      lights.step(0.05, t);
      for (const y of [0.1, 0.5, 0.9]) seen.add(lights.level("off", [0.5, y]));
    }
    assert.ok(seen.has(1) && seen.size > 1, `${type}: the show lights inserts that are off, and moves`);
    lights.step(0.2, seconds);
    assert.equal(lights.level("off", [0.5, 0.5]), 0, `${type}: the rules have the inserts back`);
  }
  lights.attract = true;
  const lit = new Set();
  for (let t = 0; t < 30; t += 0.1) { lights.step(0.1, t); lit.add(lights.level("off", [0.3, 0.7])); }
  assert.ok(lit.has(1) && lit.size > 1);
  assert.equal(lights.gi(g), 1);
  g.tilted = true;
  assert.ok(lights.gi(g) < 1, "the playfield dims on a tilt");
});

test("insert labels too close to share a line are set apart, and keep off a rail beside them", () => {
  const lights = ["MULTI", "KEEPER", "EXTRA"].map((label, i) => ({ at: [280 + 50 * i, 700], radius: 7, label }));
  const t = { size: [560, 1100], lights }, rail = [[200, 724], [480, 724], 3];
  const meets = (a, b) => a[0] < b[2] && b[0] < a[2] && a[1] < b[3] && b[1] < a[3];
  for (const shapes of [[], [rail]]) {
    const boxes = Lights.labelPlaces(t, 19, l => l.radius, shapes);
    boxes.forEach((b, i) => {
      assert.ok(boxes.slice(i + 1).every(o => !meets(b, o)), "two labels meet");
      assert.ok(lights.every(({ at: [x, y] }) => !meets(b, [x - 7, y - 7, x + 7, y + 7])), "a label covers a lamp");
      if (shapes.length) assert.ok(b[3] <= 721 || b[1] >= 727, `a label crosses the rail: ${b}`);
    });
  }
});

// A display drawn into a canvas that keeps what is drawn on it.
function display() {
  const drawn = [];
  const ctx = new Proxy({}, { get: (t, k) => (k in t ? t[k] : k === "createImageData" ? (w, h) => ({ data: new Uint8ClampedArray(4 * w * h) })
                                                                   : (...a) => { if (k === "drawImage") drawn.push(a.slice(1)); }) });
  const el = () => ({ style: {}, classList: { toggle() {} }, getContext: () => ctx });
  globalThis.document = { createElement: el };
  const d = new Display(el(), el()), place = layout(1280, 720, [600, 1200]);
  return { d, drawn, draw: (g, dt = 1 / 60) => { drawn.length = 0; d.draw(g, place, dt); return drawn.slice(); } };
}

test("the display shows the ball, the score and the prompt the rules give, a page at a time", () => {
  const { d, draw } = display(), g = game();
  assert.equal(draw(g).length, 2, "the first frame paints the dots and their mask");
  assert.deepEqual(d.lines.slice(0, 2), ["BALL 1", "0"]);
  const prompt = g.prompt().toUpperCase();
  const pages = [];
  for (let i = 0; i < 400; i++) {
    draw(g, 0.05);
    if (pages.length > 1 && d.lines[2] === pages[0]) break;
    if (pages.at(-1) !== d.lines[2]) pages.push(d.lines[2]);
  }
  assert.equal(pages.join(" ").replace(/ +/g, " "), prompt.replace(/[;]/g, ""), "the pages spell the prompt out");
  assert.ok(pages.every(p => p.length <= 21), "each page fits the display");
  assert.deepEqual(draw(g, 0), [], "nothing changed: nothing painted");
  g.score = 12340;
  const [[, , w]] = draw(g, 0);
  assert.ok(w < 128, "a new score paints only the dots that changed");
  assert.equal(d.lines[1], "12,340");
});

test("the display plays the scene of what the rules report, then goes back to the score", () => {
  const { d, draw } = display(), g = game();
  const cases = [
    [{ type: "jackpot", points: 25000 }, ["JACKPOT", "+25,000"]], [{ type: "multiball", balls: 3 }, ["MULTIBALL", "3 BALLS"]],
    [{ type: "extraBall" }, ["EXTRA BALL", ""]], [{ type: "mode", name: "Hurry" }, ["HURRY", "STARTED"]],
    [{ type: "modeDone", name: "Hurry", points: 10000 }, ["HURRY", "COMPLETE +10,000"]], [{ type: "tilt" }, ["TILT", ""]],
  ];
  for (const [e, lines] of cases) {
    d.event(e, g);
    draw(g);
    assert.deepEqual(d.lines.slice(0, 2), lines, e.type);
    for (let i = 0; i < 200; i++) draw(g, 0.05);
    assert.equal(d.lines[0], "BALL 1", `${e.type}: over`);
  }
  d.say(["HIGH SCORE", "ENTER YOUR INITIALS"], Infinity);
  for (let i = 0; i < 100; i++) draw(g, 0.5);
  assert.equal(d.lines[0], "HIGH SCORE", "a high score stays until the next game");
});

test("calm lamps change at most three times in any second, shows and flashing inserts alike", () => {
  // How often each of a few lamps changes in its worst second over a few seconds of the show.
  const worst = (calm, show, what = "off") => {
    const lights = new Lights();
    lights.calm = calm;
    const places = [[0.1, 0.1], [0.5, 0.5], [0.9, 0.8], [0.3, 0.95]], changes = places.map(() => []);
    let was = places.map(() => null);
    for (let tick = 0; tick < 4 * 120; tick++) {
      const t = tick / 120;
      if (show === "attract") lights.attract = true; else if (show && tick % 120 === 0) lights.start(show);
      lights.step(1 / 120, t);
      places.forEach((at, i) => {
        const level = lights.level(what, at);
        if (was[i] !== null && level !== was[i]) changes[i].push(t);
        was[i] = level;
      });
    }
    return Math.max(...changes.map(c => Math.max(0, ...c.map(t => c.filter(u => u >= t && u < t + 1).length))));
  };
  for (const [show, what] of [["jackpot"], ["multiball"], ["award"], ["mode"], ["attract"], [null, "flash"], [null, "fast"], [null, "chase"]]) {
    assert.ok(worst(true, show, what) <= 3, `${show ?? what} calm: ${worst(true, show, what)} changes in a second`);
  }
  assert.ok(worst(false, "jackpot") > 3, "the full jackpot strobe is what calm tames");
});

// The stand-in typeface lights every pixel it is asked for, and notes what it was asked.
test("the display folds accents; a name its font cannot spell is typed in the page's typeface, never blank", () => {
  const typed = [];
  const ctx = { measureText: () => ({ width: 60 }), fillText(text) { typed.push([text, this.font]); },
                getImageData: (x, y, w, h) => ({ data: new Uint8ClampedArray(4 * w * h).fill(255) }) };
  globalThis.document = { createElement: () => ({ getContext: () => ctx }) };
  for (const [name, shown, typedAs] of [["Tisch Ünïcode", "TISCH UNICODE", null], ["Αθήνα", "Αθήνα", "Αθήνα"],
                                        ["月光の台", "月光の台", "月光の台"], ["Ørsted", "Ørsted", "Ørsted"]]) {
    typed.length = 0;
    const d = new Display({}, { classList: { toggle() {} }, style: {} });
    const g = { ball: 1, balls: 3, multiplier: 1, score: 0, counting: null, prompt: () => "", table: { name } };
    d.compose(g, 0);
    assert.equal(d.lines[2], shown, name);
    assert.deepEqual(typed.map(t => t[0]), typedAs ? [typedAs] : [], `${name}: typed`);
    if (typedAs) assert.match(typed[0][1], /system-ui/, "in the side column's typeface");
    const lit = d.dots.slice(24 * 128).filter(Boolean).length;
    assert.ok(lit > 0, `${name}: the name's row is not blank`);
    d.compose(g, 0);
    assert.equal(typed.length, typedAs ? 1 : 0, `${name}: typed once, not every frame`);
  }
});

test("the attract loop's pages: the table, PRESS START, the high scores, the replay score and the last game", () => {
  const scores = [{ score: 1234560, initials: "ZED" }, { score: 98765, initials: "AL" }, { score: 5000 }];
  const first = p => p.lines[0];
  const cases = [
    [{ name: "Meadow" }, ["MEADOW", "PRESS START"]],
    [{ name: "Meadow", scores, replay: 100000, last: [4210] }, ["MEADOW", "PRESS START", "GRAND CHAMPION ZED", "2 AL  98,765", "REPLAY AT", "LAST GAME"]],
    [{ name: "The Lighthouse at the End of the Long Pier" }, ["THE LIGHTHOUSE AT THE", "PRESS START"]],
  ];
  for (const [what, want] of cases) assert.deepEqual(attractPages(what).map(first), want, what.name);
  const [, , , list] = attractPages(cases[1][0]).map(p => p.lines);
  assert.deepEqual(list, ["2 AL  98,765", "3 ---  5,000"], "the scores line up, a player without initials shown as ---");
  const long = attractPages(cases[2][0])[0];
  assert.ok(long.rows && long.lines.every(l => l.length <= 21), "a long name is wrapped onto rows that fit");
  const last = players => attractPages({ name: "M", last: players }).at(-1).lines;
  assert.deepEqual(last([4210]), ["LAST GAME", "4,210"]);
  assert.deepEqual(last([4210, 120]), ["LAST GAME", "PLAYER 1 4,210", "PLAYER 2   120"]);
  assert.equal(last([1, 2, 3, 4]).length, 4, "four players fill the rows without a heading");
});

test("the attract loop goes round its pages, moving unless calm, and settles still on PRESS START", () => {
  const { d, draw } = display();
  const pages = attractPages({ name: "Meadow", scores: [{ score: 500, initials: "ZED" }] });
  for (const calm of [false, true]) {
    d.calm = calm;
    d.attract(pages);
    const seen = [], still = [];
    for (let i = 0; i < 30 * 25; i++) {
      draw(null, 1 / 30);
      if (seen.at(-1) !== d.lines[0]) { seen.push(d.lines[0]); still.push(d.restsFor() > 0); }
    }
    assert.deepEqual(seen.slice(0, 4), ["MEADOW", "PRESS START", "GRAND CHAMPION ZED", "MEADOW"], "round and round");
    assert.deepEqual(still.slice(0, 3), calm ? [true, true, true] : [false, false, false], calm ? "calm: every page still" : "each page moves in");
  }
  d.settle();
  draw(null, 1 / 30);
  assert.deepEqual(d.lines.slice(0, 2), ["PRESS START", "FREE PLAY"]);
  assert.equal(d.restsFor(), Infinity, "nothing more to draw");
  d.event({ type: "over", score: 20, scores: [10, 20] }, { score: 20 });
  draw(null, 1 / 30);
  assert.deepEqual(d.lines, ["GAME OVER", "PLAYER 1 10", "PLAYER 2 20"], "the end of a game of two tells both scores");
  // A scene the page shows itself stops the loop; the loop can start after the scene shown.
  d.attract(pages);
  d.hold(["ZED", "HIGH SCORE"]);
  for (let i = 0; i < 300; i++) draw(null, 1 / 30);
  assert.equal(d.lines[0], "ZED");
  d.attract(pages, 2);
  for (let i = 0; i < 50; i++) draw(null, 1 / 30);
  assert.equal(d.lines[0], "ZED", "the scene stays a while");
  for (let i = 0; i < 20; i++) draw(null, 1 / 30);
  assert.equal(d.lines[0], "MEADOW");
});
