// The options screen: the effects' and the music's volumes, rumble, the operator's settings and the keys and
// buttons of each action.
import * as settings from "../settings.js";
import { keys } from "../input.js";

import { P } from "./core.js";
const $ = id => document.getElementById(id);

const MACHINE_NAMES = { balls: "Balls per game", ballSave: "Ball save", tilt: "Tilt sensitivity" };
const CHOICE_NAMES = { 0: "As the table says", 3: "3", 5: "5", off: "Off", short: "Short", normal: "As the table says",
                       long: "Long", low: "Low", high: "High" };
const choiceName = (setting, v) => (setting === "tilt" && v === "normal" ? "Normal" : CHOICE_NAMES[v]);

// The operator's settings, each a row of choices; `focus` names the setting whose choice keeps the focus.
function renderMachine(focus) {
  const m = P.state.settings.machine, chosen = {};
  $("machine").replaceChildren(...Object.entries(settings.MACHINE).flatMap(([setting, choices]) => {
    const name = document.createElement("span"), row = document.createElement("span");
    name.textContent = MACHINE_NAMES[setting];
    row.className = "row";
    row.append(...choices.map(v => {
      const on = v === m[setting], b = P.button(choiceName(setting, v), () => { m[setting] = v; P.saveSettings(); renderMachine(setting); }, on ? "on" : "");
      if (on) chosen[setting] = b;
      return b;
    }));
    return [name, row];
  }));
  chosen[focus]?.focus();
}

// A key and a controller button of the same letter are told apart.
const keyName = code => keys.keyLabel(code);
const padName = name => { const l = keys.padLabel(name); return /^[A-Z]{1,2}$/.test(l) ? `Pad ${l}` : l; };

// Binds a key or button to an action, saying what that took from other actions or let go.
function rebind(action, code, kind) {
  const s = P.state.settings, before = { keys: structuredClone(s.keys), pads: structuredClone(s.pads) };
  const { taken, dropped } = settings.bind(s, action, code, kind);
  const name = kind === "pads" ? padName : keyName;
  let text = `${name(code)} now works ${P.ACTION_NAMES[action]}`;
  if (taken.length) text += `, no longer ${taken.map(a => P.ACTION_NAMES[a]).join(" and ")}`;
  if (dropped) text += `; ${name(dropped)} no longer works it (two at most)`;
  P.state.bindNote = taken.length || dropped ? { text: `${text}.`, before } : null;
  P.saveSettings();
}

function undoBind() {
  const note = P.state.bindNote;
  if (!note) return;
  Object.assign(P.state.settings, note.before);
  P.state.bindNote = null;
  P.saveSettings();
  renderOptions();
  $("bindings").querySelector("button")?.focus();
}

function renderOptions(focus) {
  $("bind-note").hidden = !P.state.bindNote;
  $("bind-note-text").textContent = P.state.bindNote?.text ?? "";
  $("volume").value = P.state.settings.volume;
  $("music").value = P.state.settings.music;
  $("rumble").checked = P.state.settings.rumble;
  renderMachine();
  const box = $("bindings");
  box.replaceChildren();
  for (const action of settings.ACTIONS) {
    const name = document.createElement("span");
    name.textContent = P.ACTION_NAMES[action];
    const keys = document.createElement("span");
    keys.className = "keys";
    if (P.state.capture === action) keys.textContent = "press a key or a controller button… (Escape or B leaves them)";
    else {
      const own = P.state.settings.keys[action];
      keys.append(...own.map(code => {
        const b = P.button(`${keyName(code)} ✕`, () => {
          settings.unbind(P.state.settings, action, code);
          P.saveSettings();
          renderOptions(action);
        }, "key");
        b.title = own.length > 1 ? "Remove this key" : "The only key: add another first";
        b.disabled = own.length < 2;
        return b;
      }), ...P.state.settings.pads[action].map(name => P.button(`${padName(name)} ✕`, () => {
        settings.unbind(P.state.settings, action, name, "pads");
        P.saveSettings();
        renderOptions(action);
      }, "key")));
    }
    const add = P.button("Add key or button", () => { P.state.capture = action; renderOptions(action); });
    box.append(name, keys, add);
    if (focus === action) add.focus();
  }
}

Object.assign(P, { renderOptions, renderMachine, rebind, undoBind });
