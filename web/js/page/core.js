// The page's shared parts: its state, notices, banners, questions, focus, which screen is in
// front, and the settings' hints. Each screen module adds its functions to `page`.
import * as settings from "../settings.js";
import { Display } from "../display.js";
import { Input, keys } from "../input.js";
import { Renderer } from "../render.js";
import { Sound } from "../audio.js";
import { native } from "../bridge.js";

export const P = {};  // the page's parts, shared by its screens
const $ = id => document.getElementById(id);

export const ACTION_NAMES = { left: "Left flipper", right: "Right flipper", plunger: "Plunger", nudgeLeft: "Nudge left",
                       nudgeRight: "Nudge right", nudgeUp: "Nudge up", pause: "Pause", menu: "Pause menu", full: "Full screen" };

const state = {
  settings: settings.defaults(),
  shipped: [],      // tables that come with the game: { name, json, table?, error? }
  library: [],      // tables in the library folder: { file, json, table?, error? }
  screen: "menu",   // "menu", "options", "stats" or "game"
  game: null,
  tally: null,      // the audits of the game in progress
  entry: null,      // the table entry being played
  paused: false,
  prev: null,       // ball and flipper angles one tick back, for smooth drawing
  acc: 0,
  last: 0,         // time of the last frame while moving; 0 after a still one
  frame: 0,        // the frame asked for, if any
  capture: null,    // the action whose key or button is being chosen
  bindNote: null,   // what the last new binding replaced: { text, before: the keys and pads it changed }
  input: "keys",    // what the player used last: "keys" or "pad"
  dialog: null,     // resolves the open question
  problemClosed: null,  // resolves when the shown table problem is closed
  initials: null,   // the initials being entered: { letters, at, done }
  rumbled: 0,
  saveFailed: false,
};
const input = new Input(), sound = new Sound(), renderer = new Renderer($("table"));
const display = new Display($("display"), $("hud"));

// ---- small pieces of screen ------------------------------------------------------------------

// Notices wait their turn, so one never hides another.
const notices = [];
let bannerTimer = 0;
function notice(text) {
  notices.push(text);
  if (notices.length === 1) showNotice();
}

function showNotice() {
  const n = $("notice");
  n.textContent = notices[0];
  n.classList.add("on");
  setTimeout(() => {
    notices.shift();
    if (notices.length) showNotice(); else n.classList.remove("on");
  }, 4000);
}

function banner(text, seconds = 1.6) {
  const b = $("banner");
  b.textContent = text;
  b.classList.add("on");
  clearTimeout(bannerTimer);
  bannerTimer = setTimeout(() => b.classList.remove("on"), seconds * 1000);
}

function button(label, onClick, cls = "") {
  const b = document.createElement("button");
  b.textContent = label;
  if (cls) b.className = cls;
  b.addEventListener("click", onClick);
  return b;
}

function ask(text, yes = "OK") {
  if (state.dialog) state.dialog(false);
  $("dialog-text").textContent = text;
  $("dialog-yes").textContent = yes;
  $("dialog").hidden = false;
  $("dialog-no").focus();
  return new Promise(resolve => {
    state.dialog = answer => {
      state.dialog = null;
      $("dialog").hidden = true;
      resolve(answer);
    };
  });
}

const openPanel = () => ["dialog", "problem", "instructions", "over", "paused"].map($).find(p => !p.hidden) ?? null;

function focusFirst(root) {
  root.querySelector("button:not([disabled]), input:not([hidden])")?.focus();
}

// Arrow keys and the directional pad walk through the buttons of what is in front.
function moveFocus(step) {
  const root = openPanel() ?? (state.screen === "game" ? $("hud") : $(state.screen));
  const items = [...root.querySelectorAll("button, input")].filter(el => !el.disabled && el.offsetParent !== null);
  if (!items.length) return;
  const at = items.indexOf(document.activeElement);
  items[at < 0 ? 0 : (at + step + items.length) % items.length].focus();
}

function show(screen) {
  state.screen = screen;
  $("menu").hidden = screen !== "menu";
  $("options").hidden = screen !== "options";
  $("stats").hidden = screen !== "stats";
  if (screen !== "options") state.bindNote = null;
  $("hud").hidden = screen !== "game";
  $("table").hidden = screen !== "game" && screen !== "menu";
  $("paused").hidden = $("over").hidden = $("instructions").hidden = true;
  if (screen !== "game") $("banner").classList.remove("on");
  if (screen === "menu") { P.renderMenu(); P.stir(); }
  if (screen === "options") P.renderOptions();
  if (screen !== "game") focusFirst($(screen));
  updatePlaying();
}

function updatePlaying() {
  const g = state.game;
  native.playing(state.screen === "game" && !!g && !g.over && !state.paused);
  input.setLive(P.inPlay());
  hear();
}

// The music plays while a game is in play and shown; pausing or hiding it silences everything.
function hear() {
  const g = state.game, on = state.screen === "game" && !!g && !g.over && !state.paused && !document.hidden;
  sound.follow(g, on ? "play" : state.paused || document.hidden ? "hush" : "rest");
}

// ---- settings ------------------------------------------------------------------------------

async function saveSettings() {
  try {
    await native.setSettings(JSON.stringify(state.settings));
  } catch (e) {
    if (!state.saveFailed) notice(`Settings could not be saved (${e.message}).`);
    state.saveFailed = true;
  }
}

const keysText = action => state.settings.keys[action].map(keys.keyLabel).join(" or ") || "none";
const padText = action => state.settings.pads[action].map(keys.padLabel).join(" or ");
// Hints name the controller's buttons while the controller was used last, else the keys.
const hintText = action => {
  if (state.input !== "pad") return keysText(action);
  const named = padText(action);
  return action === "plunger" ? (named ? `${named} or the left stick pulled down` : "the left stick pulled down") : named || "none";
};
const scoreList = e => settings.scores(state.settings, e.key, e.table.name);
const bestOf = e => settings.best(state.settings, e.key, e.table.name);

Object.assign(P, { ACTION_NAMES, state, input, sound, renderer, display, notice, banner, button, ask, openPanel, focusFirst, moveFocus, show, updatePlaying, hear, saveSettings, keysText, padText, hintText, scoreList, bestOf });
