// The frame loop of the game on the table: the ticks the time calls for, the picture between the
// last two, the panel beside the table, and the sound that follows what is in front.
import * as physics from "../physics.js";
import * as audits from "../audits.js";
import { $, banner, notice, put, points } from "./ui.js";
import { inFront, showingGame, running } from "./screens.js";
import { bestOf, hintText } from "./player.js";
import { input, sound, display, renderer } from "./devices.js";
import { session } from "./session.js";
import { happened } from "./events.js";
import { toMenu } from "./play.js";
import { replayEnded } from "./watch.js";

const TICK = physics.TICK;
const loop = {
  prev: null,  // ball and flipper angles one tick back, for smooth drawing
  acc: 0,
  last: 0,     // time of the last frame while moving; 0 after a still one
  frame: 0,    // the frame asked for, if any
};
const injected = [];  // events a test reports as the rules', with the next tick's

export const frameAsked = () => loop.frame;
export const forgetPlaces = () => { loop.prev = null; };
export const report = events => { injected.push(...events); };
// A new game: nothing of the last one is drawn or counted.
export function restart() {
  loop.prev = null;
  loop.acc = 0;
}
// The window was away: the time it was away is not played.
export const stall = () => { loop.last = 0; };

const stands = () => !!inFront()?.hush;

// The music plays while a game is in play and shown; pausing or hiding it silences everything.
export function hear() {
  const on = running() && !document.hidden;
  sound.follow(session.game, on ? "play" : stands() || document.hidden ? "hush" : "rest");
}

function updateHud() {
  const g = session.game, still = stands();
  put("score", points(g.score));
  const m = session.machine;
  put("hud-ball", (m.players.length > 1 ? `Player ${m.player} · ` : "") + `Ball ${g.ball} of ${g.balls}`);
  put("hud-multiplier", g.multiplier > 1 ? `Bonus ×${g.multiplier}` : "");
  put("hud-prompt", still ? "" : g.prompt());
  const c = g.counting;
  if (c && c.bonus) banner(`Bonus ${points(Math.round(c.shown))}${c.multiplier > 1 ? ` ×${c.multiplier}` : ""}`, 1);
  const best = bestOf(session.entry);
  put("hud-best", best ? `Best ${points(best)}` : "");
  const p = g.world.plunger;
  const waiting = g.world.balls.some(b => b.live && Math.abs(b.x - p.x) < p.width && b.y > p.top - 3 * g.world.r);
  put("hud-hint", still || g.over ? "" : waiting ? `Hold ${hintText("plunger")} to pull the plunger, let go to launch.` :
    `Flippers: ${hintText("left")} and ${hintText("right")}.`);
  put("pause-button", still ? "Resume" : "Pause");
  if ($("pause-button").hidden !== g.over) $("pause-button").hidden = g.over;
}

// Frames are asked for only while something moves; anything that changes a still picture
// (pausing, the end of a game, a new size) asks for one more frame to draw it.
const moving = () => running() && !document.hidden;

export function wake() {
  if (!loop.frame && showingGame() && session.game && !document.hidden) loop.frame = requestAnimationFrame(frame);
}

function frame(now) {
  loop.frame = 0;
  const dt = Math.min(0.25, Math.max(0, (now - (loop.last || now)) / 1000));
  const m = session.machine, still = stands();
  loop.last = moving() ? now : 0;
  if (!m || !showingGame()) return;
  try {
    advance(m, dt);
    if (session.machine !== m) return;
    const g = m.game;
    renderer.draw(g, loop.prev, still ? 1 : loop.acc / TICK, still ? 0 : dt, "", { up: m.up, list: m.players.map(p => p.score) });
    display.draw(g, renderer.place, still ? 0 : dt, players(m));
    updateHud();
    hear();
  } catch (e) {
    // A fault of the game itself ends this game rather than freezing it.
    toMenu();
    notice(`The game stopped (${e.message}).`);
    return;
  }
  if (moving()) wake();
}

// Runs the ticks that the time since the last frame calls for.
function advance(m, dt) {
  if (stands()) return;
  loop.acc += dt;
  while (loop.acc >= TICK) {
    const g = m.game, w = g.world;
    loop.prev = { balls: w.balls.map(b => ({ b, x: b.x, y: b.y })), angles: w.flippers.map(f => f.angle) };
    const watched = session.playback, state = watched ? watched.input() : input.tick(TICK);
    if (watched) injected.push(...watched.told.splice(0));
    session.recorder?.input(state);
    const events = m.tick(state).concat(injected.splice(0));
    audits.count(session.tallies.get(g), g, events);
    for (const e of events) happened(e);
    loop.acc -= TICK;
    if (session.machine !== m) return;
    if (watched?.done && !m.over) return replayEnded();
  }
}

// Who is up and the others' scores, for the display, once there is more than one player.
const players = m => (m.players.length < 2 ? null :
  { up: m.player, others: m.players.flatMap((g, i) => (i === m.up ? [] : [{ player: i + 1, score: g.score }])) });
