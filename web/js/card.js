// A table's instruction card, as printed on the apron of a real machine: what each shot does,
// how to reach multiball, the extra ball, the modes and the wizard mode, all read from the
// table's own data and the rules in play (after the operator's settings).
import { Game } from "./game.js";

const n = v => Math.round(v).toLocaleString("en");
const plural = (count, [one, many]) => `${count} ${count === 1 ? one : many}`;
const nouns = goal => Game.NOUNS[goal];

// "left", "centre" or "right", by where on the table's width `x` lies.
const side = (table, x) => (x < table.size[0] / 3 ? "left" : x > (table.size[0] * 2) / 3 ? "right" : "centre");

// Names for a list of parts by their place, numbered where two share one: "left ramp", "left ramp 2".
function names(table, items, at, kind) {
  const seen = {};
  return items.map((x, i) => {
    const base = `${side(table, at(x))} ${kind(x, i)}`;
    seen[base] = (seen[base] ?? 0) + 1;
    return seen[base] > 1 ? `${base} ${seen[base]}` : base;
  });
}

const cap = s => s[0].toUpperCase() + s.slice(1);
const middle = seg => (seg[0][0] + seg[1][0]) / 2;

// What a mode asks for and what it pays.
const task = m => `${plural(m.count, nouns(m.goal))} in ${n(m.seconds)} s for ${n(m.award)}`;
const mode = m => `${m.name}: ${task(m)}`;

// { title, description, sections: [{ heading, lines }] }; `rules` are the rules in play.
function card(table, rules = table.rules, balls = table.balls) {
  const t = table;
  const pathNames = names(t, t.paths, p => middle(p.mouth), p => p.kind);
  const saucerNames = names(t, t.saucers, s => s.at[0], s => s.kind);
  const lockAt = t.saucers.findIndex(s => s.role === "lock"), modeAt = t.saucers.findIndex(s => s.role === "mode");
  const banks = [...new Set(t.targets.map(x => x.bank).filter(Boolean))];
  const bankTargets = b => t.targets.filter(x => x.bank === b);
  const bankNames = names(t, banks, b => bankTargets(b).reduce((s, x) => s + middle([x.from, x.to]), 0) / bankTargets(b).length, () => "bank");
  const modeStart = modeAt >= 0 ? `at the ${saucerNames[modeAt]}` : banks.length ? "by completing a bank" : null;
  const shots = [];
  t.paths.forEach((p, i) => {
    const does = [`${n(p.score)}, more in a combo within ${n(rules.combo)} s`];
    if (lockAt >= 0) does.push("the jackpot during multiball");
    shots.push(`${cap(pathNames[i])}: ${does.join("; ")}`);
  });
  t.saucers.forEach((s, i) => {
    const does = [n(s.score)];
    if (i === lockAt) does.push("locks a ball while the lock is lit");
    if (i === lockAt && !t.paths.length) does.push("the jackpot during multiball");
    if (i === modeAt) does.push("starts the next mode");
    if (rules.extraBallAt > 0) does.push("collects a lit extra ball");
    shots.push(`${cap(saucerNames[i])}: ${does.join("; ")}`);
  });
  banks.forEach((b, i) => {
    const count = bankTargets(b).length;
    const does = [`${n(rules.bankScore)} a target when ${count === 1 ? "it is" : count === 2 ? "both are" : `all ${count} are`} hit`];
    if (lockAt >= 0) does.push("lights the lock");
    if (modeAt < 0 && rules.modes.length) does.push("starts the next mode");
    shots.push(`${cap(bankNames[i])}: ${does.join("; ")}`);
  });
  const top = t.lanes.filter(l => l.group === "top").length;
  if (top) shots.push(`Top lanes: light all ${top} to raise the bonus multiplier, up to ×${rules.maxMultiplier}. ` +
                      `After the plunge the flashing one is the skill shot, ${n(rules.skillShot)}; the flippers move it while the ball waits`);
  if (t.kickbacks.length) shots.push("Kickbacks in the outlanes: light every inlane and outlane to relight them");
  if (t.spinners.length) shots.push(`Spinners: ${n(t.spinners[0].score)} a turn`);
  if (t.bumpers.length) shots.push(`Bumpers: ${n(t.bumpers[0].score)} a hit`);

  const sections = [{ heading: "Shots", lines: shots }];
  const play = [`${plural(balls, ["ball", "balls"])} a game`];
  if (rules.ballSave > 0) play.push(`a ball save for the first ${n(rules.ballSave)} s of each ball`);
  if (rules.tiltWarnings > 0) play.push(`${plural(rules.tiltWarnings, ["tilt warning", "tilt warnings"])}`);
  sections.push({ heading: "Play", lines: [cap(play.join(", "))] });
  if (lockAt >= 0) {
    const lit = rules.lockLit ? "The lock is lit at the start" : `The lock is lit by ${banks.length ? "completing a bank or a mode" : "completing a mode"}`;
    sections.push({ heading: "Multiball", lines: [
      `${lit}. Lock ${plural(rules.locks, ["ball", "balls"])} at the ${saucerNames[lockAt]} for a ${rules.locks + 1}-ball multiball` +
        (rules.multiballSave > 0 ? `, saved for its first ${n(rules.multiballSave)} s` : ""),
      `During it ${t.paths.length ? "every ramp and orbit" : `the ${saucerNames[lockAt]}`} scores the jackpot: ${n(rules.jackpot)}, and ${n(rules.jackpotStep)} more each time`,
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
