// The page itself: keys and controllers, the wiring of the screens' buttons, start-up, opened
// files, and the `KR` functions the native side calls.
import * as settings from "./settings.js";
import { keys } from "./input.js";
import { native } from "./bridge.js";
import { shipped } from "../tables/shipped.js";

import { P } from "./page/core.js";
import "./page/options.js";
import "./page/menu.js";
import "./page/over.js";
import "./page/stats.js";
import "./page/instructions.js";
import "./page/play.js";
import "./page/attract.js";
const $ = id => document.getElementById(id);

// ---- keys and controllers ------------------------------------------------------------------

const FLIPPING = ["left", "right", "plunger"];

function keyDown(e) {
  P.stir();
  const code = keys.keyCode(e);
  P.used("keys");
  if (P.state.capture) {
    e.preventDefault();
    const action = P.state.capture;
    if (code !== "Escape") P.rebind(action, code, "keys");
    P.state.capture = null;
    P.renderOptions(action);
    return;
  }
  if (P.state.dialog) {
    if (code === "Escape") P.state.dialog(false);
    else if (code.startsWith("Arrow")) P.moveFocus(code === "ArrowUp" || code === "ArrowLeft" ? -1 : 1);
    return;
  }
  if (P.state.initials) {
    e.preventDefault();
    const named = { ArrowUp: "up", ArrowDown: "down", ArrowLeft: "left", ArrowRight: "right", Backspace: "back",
                    Enter: "enter", NumpadEnter: "enter" }[code];
    P.initials(named ?? (e.key?.length === 1 ? e.key.toUpperCase() : ""));
    return;
  }
  const action = P.input.action(code, P.state.settings.keys);
  if (action === "full") { e.preventDefault(); if (!e.repeat) native.full(); return; }
  if (P.inPlay() && action) {
    e.preventDefault();
    if (e.repeat) return;
    if (FLIPPING.includes(action)) P.input.key(action, true);
    else if (action.startsWith("nudge")) P.state.game.nudge(action.slice(5).toLowerCase());
    else if (action === "pause" || action === "menu") P.pause();
    return;
  }
  const slider = document.activeElement?.type === "range" && (code === "ArrowLeft" || code === "ArrowRight");
  if (code.startsWith("Arrow") && !slider) { e.preventDefault(); P.moveFocus(code === "ArrowUp" || code === "ArrowLeft" ? -1 : 1); return; }
  if (action === "pause" && P.state.paused) { e.preventDefault(); P.resume(); return; }
  if (action === "menu") { e.preventDefault(); back(); }
}

function keyUp(e) {
  const action = P.input.action(keys.keyCode(e), P.state.settings.keys);
  if (FLIPPING.includes(action)) P.input.key(action, false);
}

// Escape, or the controller's back button: one step back; in a game, the pause panel and out of it.
function back() {
  if (!$("problem").hidden) { P.closeProblem(); P.focusFirst($("menu")); return; }
  if (!$("instructions").hidden) { P.closeInstructions(); return; }
  if (P.state.screen === "options" || P.state.screen === "stats") { P.show("menu"); return; }
  if (P.state.screen !== "game") return;
  if (P.state.paused) P.resume();
  else if (P.state.game?.over) P.toMenu();
  else P.pause();
}

const NAV = new Set();  // controller buttons held while in the menus
function pad(name, value) {
  showPad(true);
  P.stir();
  P.input.bindings = P.state.settings.pads;
  const pressed = P.input.pad(name, value);
  const down = value > 0.5, fresh = down && !NAV.has(name);
  if (down) NAV.add(name); else NAV.delete(name);
  if (fresh || Math.abs(value) > 0.5) P.used("pad");
  if (P.state.capture) {
    if (fresh) capturePad(name);
    return;
  }
  if (P.inPlay() && !P.state.dialog) {
    if (pressed === "pause" || pressed === "menu") P.pause();
    else if (pressed === "full") native.full();
    else if (pressed?.startsWith("nudge")) P.state.game.nudge(pressed.slice(5).toLowerCase());
    return;
  }
  if (!fresh) return;
  if (P.state.initials) {
    const named = { up: "up", down: "down", dleft: "left", dright: "right", a: "enter", start: "enter", b: "back" }[name];
    if (named) P.initials(named);
    return;
  }
  const slider = document.activeElement?.type === "range" ? document.activeElement : null;
  switch (name) {
    case "dleft": case "dright":
      if (slider) stepSlider(slider, name === "dright" ? 1 : -1); else P.moveFocus(name === "dright" ? 1 : -1);
      break;
    case "up": P.moveFocus(-1); break;
    case "down": P.moveFocus(1); break;
    case "a": document.activeElement?.click?.(); break;
    case "b": if (P.state.dialog) P.state.dialog(false); else back(); break;
    case "back": if (P.state.dialog) P.state.dialog(false); else back(); break;
    case "start": if (P.state.paused) P.resume(); break;
  }
}

// B or Back leaves the bindings as they are; any other button joins the action's.
function capturePad(name) {
  const action = P.state.capture;
  const cancel = name === "b" || name === "back";
  if (!cancel && !settings.PAD_BUTTONS.includes(name)) return;
  if (!cancel) P.rebind(action, name, "pads");
  P.state.capture = null;
  P.renderOptions(action);
}

// Moves a slider one step as its arrow keys do, telling its listeners.
function stepSlider(slider, by) {
  const before = slider.value;
  if (by > 0) slider.stepUp(); else slider.stepDown();
  if (slider.value === before) return;
  slider.dispatchEvent(new Event("input", { bubbles: true }));
  slider.dispatchEvent(new Event("change", { bubbles: true }));
}

function showPad(on) { $("padmark").hidden = !on; }

// ---- wiring --------------------------------------------------------------------------------

function wire() {
  addEventListener("keydown", keyDown);
  addEventListener("keyup", keyUp);
  // Focus gone, window hidden or minimised: the game waits for the player.
  addEventListener("blur", () => { P.input.release(); P.pause(); P.rest(); });
  addEventListener("focus", P.stir);
  document.addEventListener("visibilitychange", () => { if (document.hidden) { P.pause(); P.rest(); } else P.stir(); P.state.last = 0; P.wake(); P.hear(); });
  addEventListener("pointermove", P.stir);
  addEventListener("resize", P.wake);
  $("options-open").addEventListener("click", () => P.show("options"));
  $("options-close").addEventListener("click", () => P.show("menu"));
  $("stats-close").addEventListener("click", () => P.show("menu"));
  $("find").addEventListener("input", P.findTables);
  $("reveal").addEventListener("click", () =>
    native.reveal().catch(e => P.notice(`The tables folder can't be shown (${e.message}).`)));
  $("full-menu").addEventListener("click", () => native.full());
  $("full-game").addEventListener("click", e => { e.currentTarget.blur(); native.full(); });
  $("quit").addEventListener("click", async () => {
    if (!await native.quit()) P.notice("Quitting is not available here.");
  });
  $("pause-button").addEventListener("click", e => { e.currentTarget.blur(); P.togglePause(); });
  $("resume").addEventListener("click", P.resume);
  $("pause-instructions").addEventListener("click", () => P.openInstructions(P.state.entry));
  $("instructions-close").addEventListener("click", () => P.closeInstructions());
  $("restart").addEventListener("click", () =>
    P.leave("Restart this game from the first ball?", "Restart", () => P.play(P.state.entry)));
  $("to-menu").addEventListener("click", () => P.leave("Leave this game for the menu?", "Leave", P.toMenu));
  $("again").addEventListener("click", () => P.play(P.state.entry));
  $("over-menu").addEventListener("click", P.toMenu);
  $("problem-close").addEventListener("click", () => { P.closeProblem(); P.focusFirst($("menu")); });
  $("dialog-yes").addEventListener("click", () => P.state.dialog?.(true));
  $("dialog-no").addEventListener("click", () => P.state.dialog?.(false));
  $("volume").addEventListener("input", e => { P.state.settings.volume = Number(e.target.value); P.sound.setVolume(P.state.settings.volume); });
  $("volume").addEventListener("change", () => { P.sound.play({ type: "bumper", force: 0.5 }); P.saveSettings(); });
  $("music").addEventListener("input", e => { P.state.settings.music = Number(e.target.value); P.sound.setMusic(P.state.settings.music); });
  $("music").addEventListener("change", P.saveSettings);
  $("rumble").addEventListener("change", e => { P.state.settings.rumble = e.target.checked; P.saveSettings(); });
  $("bind-undo").addEventListener("click", P.undoBind);
  $("keys-reset").addEventListener("click", () => { P.state.settings.keys = structuredClone(settings.KEYS); P.state.settings.pads = structuredClone(settings.PADS); P.saveSettings(); P.renderOptions(); });
}

async function start() {
  wire();
  P.state.settings = settings.parse(await native.getSettings());
  P.sound.setVolume(P.state.settings.volume);
  P.sound.setMusic(P.state.settings.music);
  P.state.shipped = (shipped ?? []).map(raw => P.entry({ name: raw.name }, JSON.stringify(raw, null, 2)));
  await P.refreshLibrary();
  P.show("menu");
}

const started = start().catch(e => { P.notice(`The game could not start properly (${e.message}).`); });

// Opened files are handled one after another: a table that can't be played holds the next
// one back until its message is closed, and a game in progress is left only when the player says so.
let opening = Promise.resolve();
function openFile(f) {
  const done = opening.then(() => openOne(f));
  opening = done.catch(() => {});
  return done;
}

async function openOne(f) {
  await started;
  await P.refreshLibrary();
  const e = P.state.library.find(x => x.file === f);
  if (!e) {
    if (P.state.screen === "menu") P.renderMenu();
    P.notice(`"${f}" is not in the tables folder.`);
    return;
  }
  const g = P.state.game;
  if (!e.error && P.state.screen === "game" && g && !g.over) {
    P.pause();
    const title = e.table.name;
    if (!await P.ask(`Leave this game to play "${title}"?`, "Play it")) { P.focusFirst($("paused")); return; }
    if (P.counts(g) && settings.place(P.state.settings, P.state.entry.key, P.state.entry.table.name, g.score) >= 0) {
      $("paused").hidden = true;
      g.state = "over";
      await P.scoreboard(g, "Game ended");
    }
  }
  await P.play(e);
}

window.KR = {
  app: { ready: started },
  openFile,
  pad,
  padHere: () => showPad(true),
  // No program here could show the tables folder: the player is told where it is.
  tablesFolderUnshown: path => P.notice(`The tables folder can't be shown here. It is ${path}`),
  // With others still there, a pad that left only lets go of what the pads held.
  padGone: (others) => {
    P.input.releasePads();
    NAV.clear();
    if (others) return;
    showPad(false);
    P.pause();
  },
  // The settings file could not be read, so it was kept aside before these settings replaced it.
  tablesChanged: () => P.tablesChanged(),
  settingsKept: file => P.notice(`Your earlier settings could not be read. They were kept as "${file}" beside the new ones.`),
};
// The test view: what self-test scripts and benchmarks may read, and nothing else of the page's
// state. screen: "menu", "options", "stats" or "game"; game: the game in progress (a Game) or null;
// paused; capture: the action whose key or button is being chosen, or null; settings; frame:
// non-zero while a frame is asked for. `renderer` is where the table is drawn (its lamps in
// `renderer.lights`), `display` the score display (its rows' text in `display.lines`), `sound`
// what plays the effects and the music.
const view = Object.freeze(Object.defineProperties({}, Object.fromEntries(
  ["screen", "game", "paused", "capture", "settings", "frame"].map(k => [k, { get: () => P.state[k], enumerable: true }]))));
window.TW = { app: { view, renderer: P.renderer, display: P.display, sound: P.sound } };
