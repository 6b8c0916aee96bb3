// A table's instruction card, as printed on the apron of a real machine: what each shot does,
// how to reach multiball, the extra ball, the modes and the wizard mode, all read from the
// table's own data and the rules in play (after the operator's settings).
import { Game } from "./game.js";
import { ranked } from "./parts/index.js";
import { saucerNames } from "./parts/saucer.js";
import { n, plural, cap } from "./parts/words.js";

const nouns = goal => Game.NOUNS[goal];

// What a mode asks for and what it pays.
const task = m => `${plural(m.count, nouns(m.goal))} in ${n(m.seconds)} s for ${n(m.award)}`;
const mode = m => `${m.name}: ${task(m)}`;

// { title, description, sections: [{ heading, lines }] }; `rules` are the rules in play.
function card(table, rules = table.rules, balls = table.balls) {
  const t = table;
  const lockAt = t.saucers.findIndex(s => s.role === "lock"), modeAt = t.saucers.findIndex(s => s.role === "mode");
  const saucers = saucerNames(t), banks = new Set(t.targets.map(x => x.bank).filter(Boolean)).size;
  const modeStart = modeAt >= 0 ? `at the ${saucers[modeAt]}` : banks ? "by completing a bank" : null;
  const shots = ranked.flatMap(p => p.card(t, rules, { lockAt, modeAt }));

  const sections = [{ heading: "Shots", lines: shots }];
  const play = [`${plural(balls, ["ball", "balls"])} a game`];
  if (rules.ballSave > 0) play.push(`a ball save for the first ${n(rules.ballSave)} s of each ball`);
  if (rules.tiltWarnings > 0) play.push(`${plural(rules.tiltWarnings, ["tilt warning", "tilt warnings"])}`);
  sections.push({ heading: "Play", lines: [cap(play.join(", "))] });
  if (lockAt >= 0) {
    const lit = rules.lockLit ? "The lock is lit at the start" : `The lock is lit by ${banks ? "completing a bank or a mode" : "completing a mode"}`;
    sections.push({ heading: "Multiball", lines: [
      `${lit}. Lock ${plural(rules.locks, ["ball", "balls"])} at the ${saucers[lockAt]} for a ${rules.locks + 1}-ball multiball` +
        (rules.multiballSave > 0 ? `, saved for its first ${n(rules.multiballSave)} s` : ""),
      `During it ${t.paths.length ? "every ramp and orbit" : `the ${saucers[lockAt]}`} scores the jackpot: ${n(rules.jackpot)}, and ${n(rules.jackpotStep)} more each time`,
    ] });
  }
  if (rules.extraBallAt > 0)
    sections.push({ heading: "Extra ball", lines: [t.saucers.length ? `Lit by the ${ordinal(rules.extraBallAt)} ramp or orbit of a game; collect it at a saucer or scoop`
                                                                      : `Earned by the ${ordinal(rules.extraBallAt)} ramp or orbit of a game`] });
  if (rules.modes.length && modeStart) {
    sections.push({ heading: "Modes", lines: [`Started one after another ${modeStart}:`, ...rules.modes.map(mode)] });
    if (rules.wizard)
      sections.push({ heading: "Wizard mode", lines: [`Complete every mode, then start ${rules.wizard.name} ${modeStart}: ${task(rules.wizard)}`] });
  }
  return { title: t.name, description: t.description, sections };
}

function ordinal(k) {
  const tens = k % 100, ones = k % 10;
  const suffix = tens >= 11 && tens <= 13 ? "th" : ones === 1 ? "st" : ones === 2 ? "nd" : ones === 3 ? "rd" : "th";
  return `${k}${suffix}`;
}

export { card };
