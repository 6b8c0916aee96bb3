// What a player did in a game, in a few lines for the game-over panel: read from the game's
// audit tally, in the words of the statistics screen.
import { shotsOf } from "./audits.js";

const SHOT_NAMES = { ramp: ["ramp", "ramps"], orbit: ["orbit", "orbits"], lock: ["lock", "locks"], saucer: ["saucer", "saucers"],
                     scoop: ["scoop", "scoops"] };
const n = v => Math.round(v).toLocaleString("en");
const count = (v, [one, many]) => `${n(v)} ${v === 1 ? one : many}`;

// [label, value] rows; the shots are those the table has.
function recap(t, table) {
  const shots = shotsOf(table).map(k => count(t.shots[k], SHOT_NAMES[k] ?? [k, `${k}s`])).join(", ");
  return [
    ["Score", n(t.score)],
    ["Bonus", n(t.bonus)],
    ["Best ball", n(t.bestBall)],
    ["Shots", shots || "none"],
    ["Jackpots", n(t.jackpots)],
    ["Modes", `${n(t.modesDone)} completed of ${n(t.modes)} started` + (t.wizards ? ", and the wizard mode" : "")],
    ["Longest combo", t.longestCombo > 1 ? `×${t.longestCombo}` : "none"],
  ];
}

export { recap };
