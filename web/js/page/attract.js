// The attract mode behind the start menu.
import { t } from "../words.js";
import * as physics from "../physics.js";
import { Demo } from "../attract.js";
import { $, points } from "./ui.js";
import { isMode } from "./screens.js";
import { renderer } from "./devices.js";
import { scoreList } from "./player.js";
import { tableCount, entryAt } from "./library.js";

const TICK = physics.TICK;

// After a quiet spell on the start menu a demo game plays behind it, as on an arcade cabinet;
// any key, pointer move or controller input stops it, and it rests after a while or while the
// window is in the background, so an idle menu costs nothing.
const ATTRACT_WAIT = 10;     // seconds without input before the demo starts
const ATTRACT_LENGTH = 120;  // seconds the demo plays before it rests
const DEMO_LENGTH = 40;      // seconds of one table before the next
const DEMO_RATE = 30;        // frames a second the demo is drawn at: behind the menu it looks as smooth, at half the cost
const SCORES_READ = 20;      // tables the line under the title reads at most in one turn, looking for a score
const attract = { demo: null, at: -1, frame: 0, timer: 0, last: 0, acc: 0, shown: 0, words: 0, line: 0, scoreAt: 0, prev: null };

const attracting = () => isMode("menu") && !document.hidden && attract.shown < ATTRACT_LENGTH;

// Someone is about: the demo stops and waits for the next quiet spell.
export function stir() {
  rest();
  attract.timer = setTimeout(() => {
    attract.shown = 0;
    if (!attract.frame && attracting()) attract.frame = requestAnimationFrame(attractFrame);
  }, ATTRACT_WAIT * 1000);
}

export function rest() {
  cancelAnimationFrame(attract.frame);
  clearTimeout(attract.timer);
  attract.frame = attract.last = 0;
  const tagline = $("menu").querySelector(".tagline");
  if (attract.line) { attract.line = 0; tagline.textContent = t("Pick a table and play."); }
}

// The next table that can be read, after the one last shown.
function nextDemo() {
  for (let tried = 0; tried < tableCount(); tried++) {
    attract.at = (attract.at + 1) % tableCount();
    const table = entryAt(attract.at).table;
    if (!table) continue;
    attract.demo = new Demo(table, attract.at + 1);
    attract.prev = null;
    return;
  }
}

function attractFrame(now) {
  attract.frame = 0;
  if (!attracting()) { attract.last = 0; return; }
  // A few ms to spare, so that a display frame that comes a little early is not skipped too.
  if (attract.last && now - attract.last < 1000 / DEMO_RATE - 4) { attract.frame = requestAnimationFrame(attractFrame); return; }
  const dt = attract.last ? Math.min(0.1, (now - attract.last) / 1000) : 0;
  attract.last = now;
  attract.shown += dt;
  const d = attract.demo;
  if (!d || d.game.over || d.game.ticks * TICK > DEMO_LENGTH) nextDemo();
  if (attract.demo) {
    const g = attract.demo.game;
    for (attract.acc += dt; attract.acc >= TICK; attract.acc -= TICK) {
      attract.prev = { balls: g.world.balls.map(b => ({ b, x: b.x, y: b.y })), angles: g.world.flippers.map(f => f.angle) };
      attract.demo.tick();
    }
    renderer.draw(g, attract.prev, attract.acc / TICK, dt, "attract");
  }
  if ((attract.words -= dt) <= 0) { attract.words = 3.5; sayAttract(); }
  attract.frame = requestAnimationFrame(attractFrame);
}

// The line under the title: how to start, what is playing, then the best score of each table in
// turn. A few tables are read a turn, so that a library of any size costs the idle menu little.
function sayAttract() {
  const tagline = $("menu").querySelector(".tagline");
  attract.line++;
  if (attract.line === 1 && attract.demo) { tagline.textContent = t("Demo: {table}", { table: attract.demo.game.table.name }); return; }
  for (let read = 0; read < SCORES_READ && attract.scoreAt < tableCount(); read++) {
    const e = entryAt(attract.scoreAt++);
    const top = e.table && scoreList(e)[0];
    if (top) { tagline.textContent = t("{table} high score: {initials} {score}", { table: e.table.name, initials: top.initials ?? "---", score: points(top.score) }); return; }
  }
  if (attract.scoreAt >= tableCount()) attract.scoreAt = 0;
  attract.line = 0;
  tagline.textContent = t("Pick a table and play.");
}
