// The attract mode while no game runs: the demo behind the start menu, and the score displays'
// attract loop, the menu's and, once a game is over, the table's own.
import * as physics from "../physics.js";
import * as settings from "../settings.js";
import { Demo } from "../attract.js";
import { attractPages } from "../display.js";
import { $, points } from "./ui.js";
import { isMode } from "./screens.js";
import { renderer, display, marquee } from "./devices.js";
import { prefs, scoreList } from "./player.js";
import { tableCount, entryAt } from "./library.js";
import { session } from "./session.js";
import { focusedEntry } from "./menu.js";

const TICK = physics.TICK;

// After a quiet spell on the start menu a demo game plays behind it, as on an arcade cabinet;
// any key, pointer move or controller input stops it, and it rests after a while or while the
// window is in the background, so an idle menu costs nothing.
const ATTRACT_WAIT = 10;     // seconds without input before the demo starts
const ATTRACT_LENGTH = 120;  // seconds the demo plays before it rests
const DEMO_LENGTH = 40;      // seconds of one table before the next
const DEMO_RATE = 30;        // frames a second the demo is drawn at: behind the menu it looks as smooth, at half the cost
const SCORES_READ = 20;      // tables the line under the title reads at most in one turn, looking for a score
const attract = { demo: null, on: false, at: -1, frame: 0, timer: 0, last: 0, acc: 0, shown: 0, words: 0, line: 0, scoreAt: 0, prev: null };

const attracting = () => isMode("menu") && !document.hidden && attract.shown < ATTRACT_LENGTH;

// Someone is about: the demo stops and waits for the next quiet spell, and the displays go
// round their loop again.
export function stir() {
  stopDemo();
  attract.timer = setTimeout(() => {
    attract.shown = 0;
    if (!attract.frame && attracting()) attract.frame = requestAnimationFrame(attractFrame);
  }, ATTRACT_WAIT * 1000);
  shows.left = SHOW_LENGTH;
  shows.stale = true;  // the scores may have changed: the pages are made again
  showNow();
}

// The window is away: nothing is drawn until it is back.
export function rest() {
  stopDemo();
  cancelAnimationFrame(shows.frame);
  clearTimeout(shows.timer);
  shows.frame = shows.timer = shows.last = 0;
}

function stopDemo() {
  cancelAnimationFrame(attract.frame);
  clearTimeout(attract.timer);
  attract.frame = attract.last = 0;
  attract.on = false;
  const tagline = $("menu").querySelector(".tagline");
  if (attract.line) { attract.line = 0; tagline.textContent = "Pick a table and play."; }
}

// ---- the displays' loop ----------------------------------------------------------------------

// The loop goes round while the demo may play, then rests on "PRESS START" until someone is
// about. A page that stands still is not drawn again until it changes.
const SHOW_LENGTH = ATTRACT_WAIT + ATTRACT_LENGTH;
const OVER_HOLD = 4;  // seconds the game's end stays on the display before the loop
const shows = { frame: 0, timer: 0, last: 0, most: 0.1, left: 0, entry: undefined, stale: true };
const lastGames = new Map();  // a table's key: the players' scores of the last game on it, this run

// A game that counts has ended on the table: its scores join the table's loop.
export const remember = (e, scores) => { lastGames.set(e.key, scores); };

// A game is over and its scores are shown: the table's display starts its loop after a while.
export function afterGame() {
  display.attract(pagesFor(session.entry), OVER_HOLD);
  shows.left = SHOW_LENGTH;
  showNow();
}

// The menu's display follows the demo on the table, else the card in focus.
function pagesFor(e) {
  if (!e?.table) return attractPages({ name: "Tiltwick" });
  return attractPages({ name: e.table.name, scores: scoreList(e), last: lastGames.get(e.key) ?? [],
                        replay: settings.replayScore(prefs(), e.key, e.table.name) });
}

const showing = () => (document.hidden ? null : isMode("menu") ? marquee : isMode("over") ? display : null);

// Draws the display in front now, and goes on from there.
export function showNow() {
  cancelAnimationFrame(shows.frame);
  clearTimeout(shows.timer);
  shows.timer = 0;
  shows.frame = requestAnimationFrame(showFrame);
}

function showFrame(now) {
  shows.frame = 0;
  const d = showing();
  if (!d) { shows.last = 0; return; }
  if (shows.last && now - shows.last < 1000 / DEMO_RATE - 4) { shows.frame = requestAnimationFrame(showFrame); return; }
  const dt = shows.last ? Math.min(shows.most, (now - shows.last) / 1000) : 0;
  shows.last = now;
  if (d === marquee) follow(attract.on ? entryAt(attract.at) : focusedEntry());
  shows.left -= dt;
  if (shows.left <= 0 && d.loop) d.settle();
  paint(d, dt);
  const still = Math.min(d.restsFor(), Math.max(0, shows.left));
  shows.most = Math.max(0.1, still + 0.1);
  if (!d.loop && still === Infinity) { shows.last = 0; return; }
  if (still < 0.25) shows.frame = requestAnimationFrame(showFrame);
  else shows.timer = setTimeout(() => { shows.timer = 0; shows.frame = requestAnimationFrame(showFrame); }, still * 1000);
}

// Another table, or what it shows changed: the loop starts again with the table's name.
function follow(e) {
  if (e === shows.entry && !shows.stale) return;
  const pages = pagesFor(e), same = e === shows.entry && JSON.stringify(pages) === JSON.stringify(marquee.loop?.pages);
  Object.assign(shows, { entry: e, stale: false });
  if (!same) marquee.attract(pages);
}

function paint(d, dt) {
  if (d === display) return display.draw(session.game, renderer.place, dt);
  const box = $("marquee-box");
  marquee.drawIn(box.clientWidth, box.clientHeight, dt);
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
  if (!attracting()) { attract.last = 0; attract.on = false; return; }
  // A few ms to spare, so that a display frame that comes a little early is not skipped too.
  if (attract.last && now - attract.last < 1000 / DEMO_RATE - 4) { attract.frame = requestAnimationFrame(attractFrame); return; }
  const dt = attract.last ? Math.min(0.1, (now - attract.last) / 1000) : 0;
  attract.last = now;
  attract.shown += dt;
  const d = attract.demo;
  if (!d || d.game.over || d.game.ticks * TICK > DEMO_LENGTH) nextDemo();
  attract.on = !!attract.demo;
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
  if (attract.line === 1 && attract.demo) { tagline.textContent = `Demo: ${attract.demo.game.table.name}`; return; }
  for (let read = 0; read < SCORES_READ && attract.scoreAt < tableCount(); read++) {
    const e = entryAt(attract.scoreAt++);
    const top = e.table && scoreList(e)[0];
    if (top) { tagline.textContent = `${e.table.name} high score: ${top.initials ?? "---"} ${points(top.score)}`; return; }
  }
  if (attract.scoreAt >= tableCount()) attract.scoreAt = 0;
  attract.line = 0;
  tagline.textContent = "Pick a table and play.";
}
