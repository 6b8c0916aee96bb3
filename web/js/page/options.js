// The options screen: the effects' and the music's volumes, rumble, the operator's settings and the keys and
// buttons of each action.
import * as settings from "../settings.js";
import { keys } from "../input.js";
import { $, button, focusFirst } from "./ui.js";
import { register, go } from "./screens.js";
import { ACTION_NAMES, prefs, save } from "./player.js";
import { sound } from "./devices.js";
import { applyMotion } from "./motion.js";

let capture = null;   // the action whose key or button is being chosen
let bindNote = null;  // what the last new binding replaced: { text, before: the keys and pads it changed }

register({
  name: "options", shows: ["options"], focus: "options", view: "options",
  enter() { renderOptions(); focusFirst($("options")); },
  leave() { bindNote = null; },
  back() { go("menu"); },
});

export const capturing = () => capture;
// The key or button chosen for the action being bound, or nothing to leave it as it was.
export function captured(code, kind) {
  const action = capture;
  if (code) rebind(action, code, kind);
  capture = null;
  renderOptions(action);
}

const MACHINE_NAMES = { balls: "Balls per game", ballSave: "Ball save", tilt: "Tilt sensitivity", match: "Match at the end",
                        replay: "Replay score" };
const CHOICE_NAMES = { 0: "As the table says", 3: "3", 5: "5", off: "Off", short: "Short", normal: "As the table says",
                       long: "Long", low: "Low", high: "High", on: "On", auto: "Following the high scores",
                       fixed: "Fixed per table" };
const choiceName = (setting, v) => (setting === "tilt" && v === "normal" ? "Normal" : CHOICE_NAMES[v]);

// The operator's settings, each a row of choices; `focus` names the setting whose choice keeps the focus.
function renderMachine(focus) {
  const m = prefs().machine, chosen = {};
  $("machine").replaceChildren(...Object.entries(settings.MACHINE).flatMap(([setting, choices]) => {
    const name = document.createElement("span"), row = document.createElement("span");
    name.textContent = MACHINE_NAMES[setting];
    row.className = "row";
    row.append(...choices.map(v => {
      const on = v === m[setting], b = button(choiceName(setting, v), () => { m[setting] = v; save(); renderMachine(setting); }, on ? "on" : "");
      if (v === "fixed") b.title = "Each table's is set on its Statistics screen";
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
  const s = prefs(), before = { keys: structuredClone(s.keys), pads: structuredClone(s.pads) };
  const { taken, dropped } = settings.bind(s, action, code, kind);
  const name = kind === "pads" ? padName : keyName;
  let text = `${name(code)} now works ${ACTION_NAMES[action]}`;
  if (taken.length) text += `, no longer ${taken.map(a => ACTION_NAMES[a]).join(" and ")}`;
  if (dropped) text += `; ${name(dropped)} no longer works it (two at most)`;
  bindNote = taken.length || dropped ? { text: `${text}.`, before } : null;
  save();
}

export function undoBind() {
  const note = bindNote;
  if (!note) return;
  Object.assign(prefs(), note.before);
  bindNote = null;
  save();
  renderOptions();
  $("bindings").querySelector("button")?.focus();
}

const MOTION_NAMES = { desktop: "As the desktop says", full: "Full", calm: "Calm" };

// Flashing and movement: the choice marked, and followed at once.
function renderMotion() {
  $("motion").replaceChildren(...settings.MOTIONS.map(v => button(MOTION_NAMES[v], () => {
    prefs().motion = v;
    applyMotion();
    save();
    renderMotion();
    $("motion").querySelector("button.on")?.focus();
  }, v === prefs().motion ? "on" : "")));
}

export function renderOptions(focus) {
  $("bind-note").hidden = !bindNote;
  $("bind-note-text").textContent = bindNote?.text ?? "";
  $("volume").value = prefs().volume;
  $("music").value = prefs().music;
  $("rumble").checked = prefs().rumble;
  renderMachine();
  renderMotion();
  const box = $("bindings");
  box.replaceChildren();
  for (const action of settings.ACTIONS) {
    const name = document.createElement("span");
    name.textContent = ACTION_NAMES[action];
    const bound = document.createElement("span");
    bound.className = "keys";
    if (capture === action) bound.textContent = "press a key or a controller button… (Escape or B leaves them)";
    else {
      const own = prefs().keys[action];
      bound.append(...own.map(code => {
        const b = button(`${keyName(code)} ✕`, () => {
          settings.unbind(prefs(), action, code);
          save();
          renderOptions(action);
        }, "key");
        b.title = own.length > 1 ? "Remove this key" : "The only key: add another first";
        b.disabled = own.length < 2;
        return b;
      }), ...prefs().pads[action].map(name => button(`${padName(name)} ✕`, () => {
        settings.unbind(prefs(), action, name, "pads");
        save();
        renderOptions(action);
      }, "key")));
    }
    const add = button("Add key or button", () => { capture = action; renderOptions(action); });
    box.append(name, bound, add);
    if (focus === action) add.focus();
  }
}

$("options-close").addEventListener("click", () => go("menu"));
$("volume").addEventListener("input", e => { prefs().volume = Number(e.target.value); sound.setVolume(prefs().volume); });
$("volume").addEventListener("change", () => { sound.play({ type: "bumper", force: 0.5 }); save(); });
$("music").addEventListener("input", e => { prefs().music = Number(e.target.value); sound.setMusic(prefs().music); });
$("music").addEventListener("change", save);
$("rumble").addEventListener("change", e => { prefs().rumble = e.target.checked; save(); });
$("bind-undo").addEventListener("click", undoBind);
$("keys-reset").addEventListener("click", () => {
  prefs().keys = structuredClone(settings.KEYS);
  prefs().pads = structuredClone(settings.PADS);
  save();
  renderOptions();
});
