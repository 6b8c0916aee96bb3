// What a player did in a game, in a few lines for the game-over panel: read from the game's
// audit tally, in the words of the statistics screen.
import { shotsOf } from "./audits.js";
import { t, tn, num, N_ } from "./words.js";

const SHOT_NAMES = { ramp: [N_("{n} ramp"), "{n} ramps"], orbit: [N_("{n} orbit"), "{n} orbits"], lock: [N_("{n} lock"), "{n} locks"],
                     saucer: [N_("{n} saucer"), "{n} saucers"], scoop: [N_("{n} scoop"), "{n} scoops"] };
const n = v => num(Math.round(v));
const count = (v, [one, many]) => tn(Math.round(v), one, many);

// [label, value] rows; the shots are those the table has.
function recap(tally, table) {
  const shots = shotsOf(table).map(k => count(tally.shots[k], SHOT_NAMES[k] ?? [`{n} ${k}`, `{n} ${k}s`])).join(", ");
  return [
    [t("Score"), n(tally.score)],
    [t("Bonus"), n(tally.bonus)],
    [t("Best ball"), n(tally.bestBall)],
    [t("Shots"), shots || t("none")],
    [t("Jackpots"), n(tally.jackpots)],
    [t("Modes"), t("{done} completed of {started} started", { done: n(tally.modesDone), started: n(tally.modes) }) +
                 (tally.wizards ? t(", and the wizard mode") : "")],
    [t("Longest combo"), tally.longestCombo > 1 ? `×${tally.longestCombo}` : t("none")],
  ];
}

export { recap };
