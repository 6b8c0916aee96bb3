// A table's instruction card, as printed on the apron of a real machine: what each shot does,
// how to reach multiball, the extra ball, the modes and the wizard mode, all read from the
// table's own data and the rules in play (after the operator's settings).
import { Game } from "./game.js";
import { ranked } from "./parts/index.js";
import { saucerNames } from "./parts/saucer.js";
import { say, n, plural, cap } from "./parts/words.js";
import { N_, nth as ordinal } from "./words.js";

const nouns = goal => Game.NOUNS[goal];

// What a mode asks for and what it pays.
const task = m => say("{things} in {seconds} s for {award}", { things: plural(m.count, nouns(m.goal)), seconds: n(m.seconds), award: n(m.award) });
const mode = m => `${m.name}: ${task(m)}`;

// { title, description, sections: [{ heading, lines }] }; `rules` are the rules in play.
function card(table, rules = table.rules, balls = table.balls) {
  const t = table;
  const lockAt = t.saucers.findIndex(s => s.role === "lock"), modeAt = t.saucers.findIndex(s => s.role === "mode");
  const saucers = saucerNames(t), banks = new Set(t.targets.map(x => x.bank).filter(Boolean)).size;
  const modeStart = modeAt >= 0 ? say("at the {saucer}", { saucer: saucers[modeAt] }) : banks ? say("by completing a bank") : null;
  const shots = ranked.flatMap(p => p.card(t, rules, { lockAt, modeAt }));

  const sections = [{ heading: N_("Shots"), lines: shots }];
  const play = [say("{balls} a game", { balls: plural(balls, ["ball", "balls"]) })];
  if (rules.ballSave > 0) play.push(say("a ball save for the first {seconds} s of each ball", { seconds: n(rules.ballSave) }));
  if (rules.tiltWarnings > 0) play.push(plural(rules.tiltWarnings, ["tilt warning", "tilt warnings"]));
  sections.push({ heading: N_("Play"), lines: [cap(play.join(", "))] });
  if (lockAt >= 0) {
    const lit = rules.lockLit ? say("The lock is lit at the start") : banks ? say("The lock is lit by completing a bank or a mode") : say("The lock is lit by completing a mode");
    const jackpot = { points: n(rules.jackpot), step: n(rules.jackpotStep), saucer: saucers[lockAt] };
    sections.push({ heading: N_("Multiball"), lines: [
      `${lit}. ` + say("Lock {balls} at the {saucer} for a {count}-ball multiball", { balls: plural(rules.locks, ["ball", "balls"]), saucer: saucers[lockAt], count: rules.locks + 1 }) +
        (rules.multiballSave > 0 ? say(", saved for its first {seconds} s", { seconds: n(rules.multiballSave) }) : ""),
      t.paths.length ? say("During it every ramp and orbit scores the jackpot: {points}, and {step} more each time", jackpot)
                     : say("During it the {saucer} scores the jackpot: {points}, and {step} more each time", jackpot),
    ] });
  }
  if (rules.extraBallAt > 0)
    sections.push({ heading: N_("Extra ball"), lines: [t.saucers.length
      ? say("Lit by the {nth} ramp or orbit of a game; collect it at a saucer or scoop", { nth: ordinal(rules.extraBallAt) })
      : say("Earned by the {nth} ramp or orbit of a game", { nth: ordinal(rules.extraBallAt) })] });
  if (rules.modes.length && modeStart) {
    sections.push({ heading: N_("Modes"), lines: [say("Started one after another {where}:", { where: modeStart }), ...rules.modes.map(mode)] });
    if (rules.wizard)
      sections.push({ heading: N_("Wizard mode"), lines: [say("Complete every mode, then start {name} {where}: {task}", { name: rules.wizard.name, where: modeStart, task: task(rules.wizard) })] });
  }
  return { title: t.name, description: t.description, sections };
}

export { card };
