// The game screen: starting and leaving a game, pausing, the loop that runs it, what its events
// show, sound and rumble, and the panel beside the table.
import * as settings from "../settings.js";
import * as physics from "../physics.js";
import * as audits from "../audits.js";
import { Game } from "../game.js";
import { native } from "../bridge.js";

import { P } from "./core.js";
const $ = id => document.getElementById(id);
const TICK = physics.TICK;

// ---- playing -------------------------------------------------------------------------------

function problem(e) {
  $("problem-what").textContent = e.file ? `The file "${e.file}" is not a table this game can read.` :
                                           `"${e.name}" is not a table this game can read.`;
  $("problem-detail").textContent = e.error;
  $("problem").hidden = false;
  P.focusFirst($("problem"));
  return new Promise(resolve => { P.state.problemClosed = resolve; });
}

function closeProblem() {
  $("problem").hidden = true;
  P.state.problemClosed?.();
  P.state.problemClosed = null;
}

// Every game draws its own seed, so no two play alike.
const newSeed = () => Math.floor(Math.random() * 2 ** 32);

function play(e) {
  if (P.state.dialog) P.state.dialog(false);
  if (e.error) {
    if (P.state.screen !== "menu") P.show("menu");
    return problem(e);
  }
  P.state.entry = e;
  P.state.game = new Game(e.table, { seed: newSeed(), machine: P.state.settings.machine });
  P.state.tally = audits.tally();
  P.state.paused = false;
  P.state.prev = null;
  P.state.acc = 0;
  P.state.initials = null;
  P.input.release();
  P.sound.ready();
  P.display.clear();
  P.show("game");
  wake();
  document.activeElement?.blur();
  $("hud-table").textContent = e.table.name;
  P.banner(`${e.table.name}\nBall 1`);
}

function toMenu() {
  P.state.game = null;
  P.state.paused = false;
  P.input.release();
  P.show("menu");
}

const inPlay = () => P.state.screen === "game" && !!P.state.game && !P.state.game.over && !P.state.paused && !P.state.initials;

// Stops the game where it stands; only the player resumes it.
function pause() {
  if (!inPlay()) return;
  P.state.paused = true;
  $("paused").hidden = false;
  P.focusFirst($("paused"));
  P.updatePlaying();
  wake();
}

function resume() {
  if (!P.state.paused || P.state.dialog) return;
  P.state.paused = false;
  $("paused").hidden = $("instructions").hidden = true;
  document.activeElement?.blur();
  P.updatePlaying();
  wake();
}

const togglePause = () => (P.state.paused ? resume() : pause());

// A game left before its end keeps its score once a ball has been played out.
const counts = g => !g.over && g.score > 0 && (g.ball > 1 || g.state !== "play");

// Leaves the paused game for `next` after asking; a score worth keeping is offered first.
async function leave(question, yes, next) {
  if (!await P.ask(question, yes)) { P.focusFirst($("paused")); return; }
  const g = P.state.game, e = P.state.entry;
  $("paused").hidden = true;
  if (g && counts(g) && settings.place(P.state.settings, e.key, e.table.name, g.score) >= 0) {
    g.state = "over";
    await P.scoreboard(g, "Game ended");
  }
  next();
}

// Shows the score of a game that is over; initials are asked when it makes the list.
function gameOver() {
  settings.audit(P.state.settings, P.state.entry.key, P.state.tally);
  P.saveSettings();
  P.scoreboard(P.state.game, "Game over");
}

function rumble(left, right, ms) {
  if (!P.state.settings.rumble || performance.now() - P.state.rumbled < 40) return;
  P.state.rumbled = performance.now();
  native.rumble(left, right, ms);
}

function happened(e) {
  const g = P.state.game, t = g.table;
  P.sound.play(e, g);
  P.display.event(e, g);
  P.renderer.lights.event(e, g);
  switch (e.type) {
    case "bumper":
      P.renderer.flash("bumper", e.index);
      rumble(0.25 + 0.6 * e.force, 0.25 + 0.6 * e.force, 70);
      break;
    case "sling": {
      P.renderer.flash("sling", e.index);
      const left = t.slings[e.index].points[0][0] < t.size[0] / 2, f = 0.2 + 0.6 * e.force;
      rumble(left ? f : f / 3, left ? f / 3 : f, 60);
      break;
    }
    case "target": P.renderer.flash("target", e.index); break;
    case "lane": P.renderer.flash("lane", e.index); break;
    case "saucer": P.renderer.flash("saucer", e.index); break;
    case "path": P.renderer.flash("path", e.index); break;
    case "drain": rumble(0.8, 0.8, 300); break;
    case "kickback": rumble(0.9, 0.9, 120); P.banner("Kickback!"); break;
    case "nudge": rumble(0.5, 0.5, 80); P.renderer.shake(e.direction); break;
    case "flipper": P.renderer.flash("flipper", e.index); break;
    default: {
      const text = says(e, g);
      if (text) P.banner(text, e.type === "over" ? 1.6 : 2.2);
    }
  }
  if (e.type === "ball" || e.type === "stuck" || e.type === "saved") P.state.prev = null;
  if (e.type === "over") gameOver();
}

const points = n => n.toLocaleString("en");
// The banner's words for what the rules report.
function says(e, g) {
  switch (e.type) {
    case "ball": return e.again ? "Shoot again" : `Ball ${e.ball}`;
    case "stuck": return "The ball was stuck: here it is again";
    case "saved": return "Ball saved";
    case "multiplier": return `Bonus multiplier ×${e.multiplier}`;
    case "bank": return `Bank complete +${points(e.points)}`;
    case "skill": return `Skill shot +${points(e.points)}`;
    case "combo": return `Combo ×${e.count}`;
    case "jackpot": return `Jackpot +${points(e.points)}`;
    case "lockLit": return "Lock is lit";
    case "lock": return e.locks < e.of ? `Ball ${e.locks} locked` : "";
    case "multiball": return `Multiball!\n${e.balls} balls`;
    case "single": return "Multiball over";
    case "extraLit": return "Extra ball is lit";
    case "extraBall": return "Extra ball!";
    case "warning": return e.count < e.of ? "Warning" : "Danger";
    case "tilt": return "TILT";
    case "mode": return `${e.name}!`;
    case "modeDone": return `${e.name} complete\n+${points(e.points)}`;
    case "modeOver": return `${e.name} is over`;
    case "wizardLit": return `Every mode done\n${e.name} is lit`;
    case "wizard": return `Wizard mode\n${e.name}!`;
    case "wizardDone": return `${e.name} conquered\n+${points(e.points)}`;
    case "kickbackLit": return "Kickback lit";
    case "outlane": return e.kickback ? "" : "Outlane";
    case "bonus": return g.ball < g.balls || g.extra ? "Ball lost" : "Last ball lost";
    case "bonusDone": return e.points ? `Bonus +${points(e.points)}` : "";
  }
  return "";
}

// Text of the screen changed only when it differs, so a frame lays out nothing that stayed.
function put(id, text) {
  const el = $(id);
  if (el.textContent !== text) el.textContent = text;
}

function updateHud() {
  const g = P.state.game;
  put("score", g.score.toLocaleString("en"));
  put("hud-ball", `Ball ${g.ball} of ${g.balls}`);
  put("hud-multiplier", g.multiplier > 1 ? `Bonus ×${g.multiplier}` : "");
  put("hud-prompt", P.state.paused ? "" : g.prompt());
  const c = g.counting;
  if (c && c.bonus) P.banner(`Bonus ${points(Math.round(c.shown))}${c.multiplier > 1 ? ` ×${c.multiplier}` : ""}`, 1);
  const best = P.bestOf(P.state.entry);
  put("hud-best", best ? `Best ${best.toLocaleString("en")}` : "");
  const p = g.world.plunger;
  const waiting = g.world.balls.some(b => b.live && Math.abs(b.x - p.x) < p.width && b.y > p.top - 3 * g.world.r);
  put("hud-hint", P.state.paused || g.over ? "" : waiting ? `Hold ${P.hintText("plunger")} to pull the plunger, let go to launch.` :
    `Flippers: ${P.hintText("left")} and ${P.hintText("right")}.`);
  put("pause-button", P.state.paused ? "Resume" : "Pause");
  if ($("pause-button").hidden !== g.over) $("pause-button").hidden = g.over;
}

// Frames are asked for only while something moves; anything that changes a still picture
// (pausing, the end of a game, a new size) asks for one more frame to draw it.
function moving() {
  const g = P.state.game;
  return P.state.screen === "game" && !!g && !g.over && !P.state.paused && !document.hidden;
}

function wake() {
  if (!P.state.frame && P.state.screen === "game" && P.state.game && !document.hidden)
    P.state.frame = requestAnimationFrame(frame);
}

function frame(now) {
  P.state.frame = 0;
  const dt = Math.min(0.25, Math.max(0, (now - (P.state.last || now)) / 1000));
  const g = P.state.game;
  P.state.last = moving() ? now : 0;
  if (!g || P.state.screen !== "game") return;
  try {
    advance(g, dt);
    if (P.state.game !== g) return;
    P.renderer.draw(g, P.state.prev, P.state.paused ? 1 : P.state.acc / TICK, P.state.paused ? 0 : dt);
    P.display.draw(g, P.renderer.place, P.state.paused ? 0 : dt);
    updateHud();
    P.hear();
  } catch (e) {
    // A fault of the game itself ends this game rather than freezing it.
    toMenu();
    P.notice(`The game stopped (${e.message}).`);
    return;
  }
  if (moving()) wake();
}

// Runs the ticks that the time since the last frame calls for.
function advance(g, dt) {
  if (P.state.paused) return;
  P.state.acc += dt;
  while (P.state.acc >= TICK) {
    const w = g.world;
    P.state.prev = { balls: w.balls.map(b => ({ b, x: b.x, y: b.y })), angles: w.flippers.map(f => f.angle) };
    const events = g.tick(P.input.tick(TICK));
    audits.count(P.state.tally, g, events);
    for (const e of events) happened(e);
    P.state.acc -= TICK;
    if (P.state.game !== g) return;
  }
}

Object.assign(P, { problem, closeProblem, newSeed, play, toMenu, inPlay, pause, resume, togglePause, counts, leave, gameOver, rumble, happened, points, says, put, updateHud, moving, wake, frame, advance });
