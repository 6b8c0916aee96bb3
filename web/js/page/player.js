// What the player chose and uses: their settings and high scores, saved through the native side,
// and whether they play by keys or by pad, so that hints name what is in their hands.
import * as settings from "../settings.js";
import { keys } from "../input.js";
import { native } from "../bridge.js";
import { notice } from "./ui.js";
import { t, N_ } from "../words.js";

export const ACTION_NAMES = { left: N_("Left flipper"), right: N_("Right flipper"), plunger: N_("Plunger"), start: N_("Start"), nudgeLeft: N_("Nudge left"),
                              nudgeRight: N_("Nudge right"), nudgeUp: N_("Nudge up"), pause: N_("Pause"), menu: N_("Pause menu"), full: N_("Full screen") };

let mine = settings.defaults();
let input = "keys";  // what the player used last: "keys" or "pad"
let saveFailed = false;
const inputFollowers = [];

export const prefs = () => mine;
export const load = text => { mine = settings.parse(text); return mine; };

// The game's keys as the player has them, for the desktop's list of the program's keys.
export function shareKeys() {
  native.keys(settings.ACTIONS.map(a => [t(ACTION_NAMES[a]), mine.keys[a].map(keys.accelerator).filter(Boolean).join(" ")])
                              .filter(([, accelerators]) => accelerators));
}

export async function save() {
  shareKeys();
  try {
    await native.setSettings(JSON.stringify(mine));
  } catch (e) {
    if (!saveFailed) notice(t("Settings could not be saved ({why}).", { why: e.message }));
    saveFailed = true;
  }
}

export const lastInput = () => input;
export const followInput = f => { inputFollowers.push(f); };
// Notes what the player used last, so that the hints name it.
export function used(kind) {
  if (input === kind) return;
  input = kind;
  inputFollowers.forEach(f => f());
}

const keysText = action => mine.keys[action].map(keys.keyLabel).join(t(" or ")) || t("none");
const padText = action => mine.pads[action].map(keys.padLabel).join(t(" or "));
// Hints name the controller's buttons while the controller was used last, else the keys.
export function hintText(action) {
  if (input !== "pad") return keysText(action);
  const named = padText(action);
  return action === "plunger" ? (named ? t("{buttons} or the left stick pulled down", { buttons: named }) : t("the left stick pulled down"))
                             : named || t("none");
}

export const scoreList = e => settings.scores(mine, e.key, e.table.name);
export const bestOf = e => settings.best(mine, e.key, e.table.name);
