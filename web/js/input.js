"use strict";
// Keys and controller input, turned into what the table needs each tick: the two flipper
// buttons and how far the plunger is pulled.
(function (TW) {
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

  const LABELS = { ShiftLeft: "Left Shift", ShiftRight: "Right Shift", Slash: "/", Space: "Space",
                   Enter: "Return", Escape: "Escape", Period: ".", ArrowLeft: "←", ArrowRight: "→", ArrowUp: "↑", ArrowDown: "↓" };
  function keyLabel(code) {
    if (LABELS[code]) return LABELS[code];
    if (/^Key[A-Z]$/.test(code)) return code.slice(3);
    if (/^Digit[0-9]$/.test(code)) return code.slice(5);
    return code;
  }

  // Controller names of the native side, mapped to the game's actions.
  const PAD = { lb: "left", lt: "left", rb: "right", rt: "right", a: "plunger", start: "pause", back: "menu",
                x: "nudgeLeft", b: "nudgeRight", y: "nudgeUp", rsl: "nudgeLeft", rsr: "nudgeRight", rsu: "nudgeUp" };

  class Input {
    constructor() {
      this.keys = new Set();    // actions held on the keyboard
      this.pads = new Set();    // controller buttons held
      this.stick = 0;           // analog plunger pull from the left stick, 0 to 1
      this.pull = 0;            // digital plunger pull, ramping while held
    }

    // The action a key stands for under these bindings, or null.
    action(code, bindings) {
      return TW.settings.ACTIONS.find(a => bindings[a].includes(code)) ?? null;
    }

    key(action, down) {
      if (down) this.keys.add(action); else this.keys.delete(action);
    }

    // A controller change; returns the action that was newly pressed, if any.
    pad(name, value) {
      if (name === "ly") {
        this.stick = Math.max(0, Math.min(1, -value));
        return null;
      }
      const action = PAD[name];
      if (!action) return null;
      const down = value > 0.5, was = this.pads.has(name);
      if (down) this.pads.add(name); else this.pads.delete(name);
      return down && !was ? action : null;
    }

    held(action) {
      if (this.keys.has(action)) return true;
      for (const n of this.pads) if (PAD[n] === action) return true;
      return false;
    }

    release() {
      this.keys.clear();
      this.pads.clear();
      this.stick = 0;
      this.pull = 0;
    }

    // The state for one tick of the given length.
    tick(dt) {
      this.pull = this.held("plunger") ? Math.min(1, this.pull + dt / PULL_TIME) : 0;
      return { left: this.held("left"), right: this.held("right"), pull: Math.max(this.pull, this.stick) };
    }
  }

  TW.Input = Input;
  TW.keys = { keyCode, keyLabel };
})(globalThis.TW ||= {});
