// Keys and controller input, turned into what the table needs each tick: the two flipper
// buttons and how far the plunger is pulled.
import * as settings from "./settings.js";
import { t, N_ } from "./words.js";

const PULL_TIME = 0.9;  // seconds for a held plunger key to pull all the way
const NAMES = { " ": "Space", Enter: "Enter", Escape: "Escape", "/": "Slash", "?": "Slash" };

// A key's physical name; events without one (some synthesised ones) are named from the key.
function keyCode(e) {
  if (e.code && e.code !== "Unidentified") return e.code;
  if (e.key === "Shift") return e.location === 2 ? "ShiftRight" : "ShiftLeft";
  if (NAMES[e.key]) return NAMES[e.key];
  if (/^[a-z]$/i.test(e.key)) return "Key" + e.key.toUpperCase();
  if (/^[0-9]$/.test(e.key)) return "Digit" + e.key;
  return e.key || "";
}

const LABELS = { ShiftLeft: N_("Left Shift"), ShiftRight: N_("Right Shift"), Slash: "/", Space: N_("Space"),
                 Enter: N_("Return"), Escape: N_("Escape"), Period: ".", ArrowLeft: "←", ArrowRight: "→", ArrowUp: "↑", ArrowDown: "↓" };
function keyLabel(code) {
  if (LABELS[code]) return t(LABELS[code]);
  if (/^Key[A-Z]$/.test(code)) return code.slice(3);
  if (/^Digit[0-9]$/.test(code)) return code.slice(5);
  return code;
}

// A key as the desktop's toolkit names it in a list of keys: "Shift_L", "z", "slash".
const ACCELERATORS = { ShiftLeft: "Shift_L", ShiftRight: "Shift_R", Slash: "slash", Space: "space", Enter: "Return",
                       Escape: "Escape", Period: "period", Comma: "comma", Backspace: "BackSpace", Tab: "Tab",
                       ArrowLeft: "Left", ArrowRight: "Right", ArrowUp: "Up", ArrowDown: "Down",
                       ControlLeft: "Control_L", ControlRight: "Control_R", AltLeft: "Alt_L", AltRight: "Alt_R" };
function accelerator(code) {
  if (ACCELERATORS[code]) return ACCELERATORS[code];
  if (/^Key[A-Z]$/.test(code)) return code.slice(3).toLowerCase();
  if (/^Digit[0-9]$/.test(code)) return code.slice(5);
  if (/^F[0-9]{1,2}$/.test(code)) return code;
  return null;
}

// Controller buttons by the names the native side sends.
const PAD_LABELS = { lb: "LB", rb: "RB", lt: "LT", rt: "RT", a: "A", b: "B", x: "X", y: "Y", start: N_("Start"),
                     back: N_("Back"), up: N_("D-pad up"), down: N_("D-pad down"), dleft: N_("D-pad left"), dright: N_("D-pad right"),
                     rsl: N_("right stick left"), rsr: N_("right stick right"), rsu: N_("right stick up") };
const padLabel = name => (PAD_LABELS[name] ? t(PAD_LABELS[name]) : name);

const EASE = 0.1;  // how far a plunger let back rather than let go may drop in one tick

class Input {
  constructor() {
    this.keys = new Set();    // actions held on the keyboard
    this.pads = new Set();    // controller buttons held
    this.stick = 0;           // analog plunger pull from the left stick, 0 to 1
    this.pull = 0;            // digital plunger pull, ramping while held
    this.sent = 0;            // the pull the last tick was given
    this.easing = false;      // the plunger goes back slowly, so the ball is not launched
    this.live = true;         // a ball is in play: only then do presses count
    this.bindings = settings?.PADS ?? null;  // controller buttons of each action (settings.pads)
  }

  // The action a key stands for under these bindings, or null.
  action(code, bindings) {
    return settings.ACTIONS.find(a => bindings[a]?.includes(code)) ?? null;
  }

  key(action, down) {
    if (down && this.live) this.keys.add(action); else if (!down) this.keys.delete(action);
  }

  // Whether a ball is in play. Input that let go of the plunger meanwhile lets it back slowly.
  setLive(on) {
    if (on && !this.live) this.easing = true;
    this.live = on;
  }

  // A controller change; returns the action that was newly pressed in play, if any.
  pad(name, value) {
    if (name === "ly") {
      this.stick = Math.max(0, Math.min(1, -value));
      return null;
    }
    const action = this.bindings && this.action(name, this.bindings);
    if (!action) return null;
    const down = value > 0.5, was = this.pads.has(name);
    if (down && this.live) this.pads.add(name); else if (!down) this.pads.delete(name);
    return down && !was && this.live ? action : null;
  }

  held(action) {
    if (this.keys.has(action)) return true;
    for (const n of this.pads) if (this.bindings?.[action]?.includes(n)) return true;
    return false;
  }

  // Everything let go of at once (focus lost, the controller gone): the plunger goes back
  // without launching.
  release() {
    this.releasePads();
    this.keys.clear();
  }

  releasePads() {
    this.pads.clear();
    this.stick = 0;
    this.easing = true;
  }

  // The state for one tick of the given length.
  tick(dt) {
    this.pull = this.held("plunger") ? Math.min(1, this.pull + dt / PULL_TIME) : 0;
    let pull = Math.max(this.pull, this.stick);
    if (this.easing) {
      const floor = this.sent - EASE;
      if (pull >= floor) this.easing = false;
      else pull = floor > 0.02 ? floor : 0.01;  // the last step stays under what launches
    }
    this.sent = pull;
    return { left: this.held("left"), right: this.held("right"), pull };
  }
}

export { Input };
export const keys = { keyCode, keyLabel, padLabel, accelerator, PAD_LABELS };
