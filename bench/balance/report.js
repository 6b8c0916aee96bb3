// The balance report: seeded bot games on a table, counted by the game's own audits, and the
// figures a table is balanced by.
import * as shots from "../../web/js/shots.js";
import * as physics from "../../web/js/physics.js";
import * as audits from "../../web/js/audits.js";
import { Bot, plunges as plungesOf } from "./bot.js";
import { Game } from "../../web/js/game.js";

const TICK = physics.TICK;
const LIMIT = 30 * 60;  // seconds after which a game is called too long and stopped

// One bot game; its audit tally, with the multiballs that scored a jackpot and the modes by name.
function play(table, seed, map, plunges, options = {}) {
  const g = new Game(table, { seed, ...options.game }), bot = new Bot(g, map, plunges, { seed, ...options.bot });
  const t = audits.tally();
  Object.assign(t, { seed, paid: 0, modeStarts: {}, modeDone: {}, unfinished: false });
  let events = [], inMultiball = false, paid = false;
  while (!g.over) {
    if (g.ticks * TICK > LIMIT) { t.unfinished = true; break; }
    events = g.tick(bot.input(events));
    audits.count(t, g, events);
    for (const e of events) {
      if (e.type === "multiball") { if (inMultiball && paid) t.paid++; inMultiball = true; paid = false; }
      if (e.type === "jackpot" && inMultiball) paid = true;
      if (e.type === "mode") t.modeStarts[e.name] = (t.modeStarts[e.name] ?? 0) + 1;
      if (e.type === "modeDone") t.modeDone[e.name] = (t.modeDone[e.name] ?? 0) + 1;
    }
  }
  if (inMultiball && paid) t.paid++;
  return t;
}

const median = list => {
  const s = [...list].sort((a, b) => a - b), n = s.length;
  return n ? (n % 2 ? s[(n - 1) / 2] : (s[n / 2 - 1] + s[n / 2]) / 2) : 0;
};

// Games on one table from consecutive seeds, with their totals and figures.
function run(table, { games = 30, seed = 1, ...options } = {}) {
  const map = shots.map(table), plunges = plungesOf(table);
  const tallies = [];
  for (let i = 0; i < games; i++) tallies.push(play(table, seed + i, map, plunges, options));
  const sum = audits.totals();
  for (const t of tallies) audits.add(sum, t);
  const modes = {};
  for (const t of tallies)
    for (const [name, n] of Object.entries(t.modeStarts)) {
      const m = (modes[name] ||= { started: 0, done: 0 });
      m.started += n;
      m.done += t.modeDone[name] ?? 0;
    }
  const share = test => tallies.filter(test).length / tallies.length;
  const seconds = tallies.map(t => t.seconds);
  const figures = {
    games: tallies.length,
    medianMinutes: median(seconds) / 60,
    longestMinutes: Math.max(...seconds) / 60,
    unfinished: tallies.filter(t => t.unfinished).length,
    medianBallSeconds: median(tallies.map(t => t.seconds / t.balls)),
    medianScore: median(tallies.map(t => t.score)),
    distinctScores: new Set(tallies.map(t => t.score)).size,
    shotsPerGame: Object.fromEntries(audits.SHOTS.map(n => [n, sum.shots[n] / tallies.length])),
    multiballGames: share(t => t.multiballs > 0),
    multiballs: sum.multiballs,
    jackpotMultiballs: sum.multiballs ? tallies.reduce((n, t) => n + t.paid, 0) / sum.multiballs : 0,
    extraLitGames: share(t => t.extraLit > 0 || t.extraBalls > 0),
    extraBalls: sum.extraBalls,
    medianCombos: median(tallies.map(t => t.combos)),
    modes: Object.fromEntries(Object.entries(modes).map(([n, m]) => [n, { ...m, rate: m.started ? m.done / m.started : 0 }])),
    wizardGames: share(t => t.wizards > 0),
    tilts: sum.tilts,
    stuck: sum.stuck,
  };
  return { table: table.name, tallies, totals: sum, figures, map, shares: shots.shares(table, map), plunges };
}

// The skill lane that each strength of plunge reaches, in order: lanes must not come back.
function monotonic(plunges) {
  const seen = plunges.filter(x => x.lane >= 0).map(x => x.lane);
  const order = seen.filter((l, i) => i === 0 || l !== seen[i - 1]);
  return new Set(order).size === order.length;
}

export { play, run, median, monotonic, LIMIT };
