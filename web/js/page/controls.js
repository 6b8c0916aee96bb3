// Keys and controller buttons: to the game while one is in play, else through the screen in
// front (its buttons, the question asked, a binding being chosen, initials being entered).
import * as settings from "../settings.js";
import { keys } from "../input.js";
import { native } from "../bridge.js";
import { $, moveFocus } from "./ui.js";
import { asking, reply } from "./question.js";
import { inFront, isMode, playing, back } from "./screens.js";
import { prefs, used } from "./player.js";
import { input } from "./devices.js";
import { session } from "./session.js";
import { stir } from "./attract.js";
import { play, pause, resume, join } from "./play.js";
import { playFocused } from "./menu.js";
import { initials } from "./over.js";
import { capturing, captured } from "./options.js";
import { toggleHeld } from "./watch.js";
import { editorKey } from "./editor.js";
import { scrollCard } from "./instructions.js";

const FLIPPING = ["left", "right", "plunger"];

// Arrows walk the buttons of the question, else of the screen in front.
const front = () => (asking() ? $("dialog") : $(inFront().focus));
const walk = step => moveFocus(front(), step);
// Keys or a pad moved the focus last: the page shows where it is.
const byKeys = on => document.documentElement.classList.toggle("by-keys", on);

// Start resumes a paused game, plays the table again after a game, and on the menu plays the
// table whose card has the focus.
function start() {
  if (inFront().hush) resume();
  else if (isMode("over")) play(session.entry);
  else if (isMode("menu")) playFocused();
}

// A presses the button in focus only where the player can see it; else it shows the focus first.
function press() {
  const el = document.activeElement;
  if (el?.click && front().contains?.(el) !== false && el.offsetParent !== null && el !== document.body) el.click();
  else walk(1);
}
function nudge(action) {
  const direction = action.slice(5).toLowerCase();
  session.game.nudge(direction);
  session.recorder?.nudge(direction);
}

export function keyDown(e) {
  stir();
  const code = keys.keyCode(e);
  used("keys");
  byKeys(true);
  if (isMode("editor") && !asking() && editorKey(e)) return;
  if (capturing()) {
    e.preventDefault();
    captured(code !== "Escape" && code, "keys");
    return;
  }
  if (asking()) {
    if (code === "Escape") reply(false);
    else if (code.startsWith("Arrow")) walk(code === "ArrowUp" || code === "ArrowLeft" ? -1 : 1);
    return;
  }
  if (isMode("initials")) {
    e.preventDefault();
    const named = { ArrowUp: "up", ArrowDown: "down", ArrowLeft: "left", ArrowRight: "right", Backspace: "back",
                    Enter: "enter", NumpadEnter: "enter" }[code];
    const typed = e.key?.length === 1 && /[a-z0-9]/i.test(e.key) ? e.key.toUpperCase() : "";
    // As on a machine: the flippers turn the letter and Start takes it. A Start key never types
    // its letter, or Start could not take one by keys.
    const action = input.action(code, prefs().keys), flipped = { left: "down", right: "up" }[action];
    initials(named ?? (action === "start" ? "next" : typed || flipped || ""));
    return;
  }
  const action = input.action(code, prefs().keys);
  if (action === "full") { e.preventDefault(); if (!e.repeat) native.full(); return; }
  if (isMode("watching", "watch-held") && action) {
    e.preventDefault();
    if (action === "pause" || action === "start") toggleHeld();
    else if (action === "menu") back();
    return;
  }
  if (playing() && action) {
    e.preventDefault();
    if (e.repeat) return;
    if (FLIPPING.includes(action)) input.key(action, true);
    else if (action.startsWith("nudge")) nudge(action);
    else if (action === "pause" || action === "menu") pause();
    else if (action === "start") join();
    return;
  }
  const reading = { ArrowUp: [-1, "line"], ArrowDown: [1, "line"], PageUp: [-1, "page"], PageDown: [1, "page"] }[code];
  if (isMode("instructions") && reading) { e.preventDefault(); scrollCard({ step: reading[0], unit: reading[1] }); return; }
  const slider = document.activeElement?.type === "range" && (code === "ArrowLeft" || code === "ArrowRight");
  if (code.startsWith("Arrow") && !slider) { e.preventDefault(); walk(code === "ArrowUp" || code === "ArrowLeft" ? -1 : 1); return; }
  if (action === "pause" && inFront().hush) { e.preventDefault(); resume(); return; }
  if (action === "start") { e.preventDefault(); start(); return; }
  if (action === "menu") { e.preventDefault(); back(); }
}

export function keyUp(e) {
  const action = input.action(keys.keyCode(e), prefs().keys);
  if (FLIPPING.includes(action)) input.key(action, false);
}

const held = new Set();  // controller buttons held while in the menus

export function pad(name, value) {
  showPad(true);
  stir();
  input.bindings = prefs().pads;
  const pressed = input.pad(name, value);
  const down = value > 0.5, fresh = down && !held.has(name);
  if (down) held.add(name); else held.delete(name);
  if (fresh || Math.abs(value) > 0.5) used("pad");
  if (fresh) byKeys(true);
  if (capturing()) {
    if (fresh) capturePad(name);
    return;
  }
  if (playing() && !asking()) {
    if (pressed === "pause" || pressed === "menu") pause();
    else if (pressed === "full") native.full();
    else if (pressed?.startsWith("nudge")) nudge(pressed);
    else if (pressed === "start") join();
    return;
  }
  if (!fresh) return;
  if (isMode("watching", "watch-held")) {
    const bound = input.action(name, prefs().pads);
    if (bound === "pause" || bound === "start") toggleHeld();
    else if (name === "b" || name === "back") back();
    return;
  }
  if (isMode("initials")) {
    const named = { up: "up", down: "down", dleft: "left", dright: "right", a: "enter", b: "back" }[name] ??
                  { left: "down", right: "up", start: "next" }[input.action(name, prefs().pads)];
    if (named) initials(named);
    return;
  }
  const slider = document.activeElement?.type === "range" ? document.activeElement : null;
  switch (name) {
    case "dleft": case "dright":
      if (slider) stepSlider(slider, name === "dright" ? 1 : -1); else walk(name === "dright" ? 1 : -1);
      break;
    case "up": if (isMode("instructions")) scrollCard({ step: -1, unit: "line" }); else walk(-1); break;
    case "down": if (isMode("instructions")) scrollCard({ step: 1, unit: "line" }); else walk(1); break;
    case "a": press(); break;
    case "b": case "back": if (asking()) reply(false); else back(); break;
  }
  if (input.action(name, prefs().pads) === "start") start();
}

// B or Back leaves the bindings as they are; any other button joins the action's.
function capturePad(name) {
  const cancel = name === "b" || name === "back";
  if (!cancel && !settings.PAD_BUTTONS.includes(name)) return;
  captured(!cancel && name, "pads");
}

// Moves a slider one step as its arrow keys do, telling its listeners.
function stepSlider(slider, by) {
  const before = slider.value;
  if (by > 0) slider.stepUp(); else slider.stepDown();
  if (slider.value === before) return;
  slider.dispatchEvent(new Event("input", { bubbles: true }));
  slider.dispatchEvent(new Event("change", { bubbles: true }));
}

// A click or a touch: the focus ring shows again only when keys or a pad move the focus.
export const pointed = () => byKeys(false);

export const showPad = on => { $("padmark").hidden = !on; };

// A pad that left lets go of what the pads held; the last one gone pauses the game.
export function padGone(others) {
  input.releasePads();
  held.clear();
  if (others) return;
  showPad(false);
  pause();
}
