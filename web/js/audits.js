// Audits as real machines keep them: what happened in one game, counted from its events, and the
// running totals per table. The same counts serve the statistics screen and the balance report.
import * as physics from "./physics.js";
import { byName, ranked } from "./parts/index.js";
import { saucerShot } from "./parts/saucer.js";

const TICK = physics.TICK;
// Counters a game adds to its table's totals; `shots` counts shots made by kind.
const COUNTS = ["balls", "multiballs", "jackpots", "extraLit", "extraBalls", "combos", "modes", "modesDone",
                "wizards", "tilts", "stuck", "skillShots"];
const SHOTS = ranked.flatMap(p => p.shots ?? []);
const EVENTS = { ball: "balls", multiball: "multiballs", jackpot: "jackpots", extraLit: "extraLit", extraBall: "extraBalls",
                 combo: "combos", mode: "modes", modeDone: "modesDone", wizard: "wizards", tilt: "tilts", stuck: "stuck",
                 skill: "skillShots" };

const zero = names => Object.fromEntries(names.map(n => [n, 0]));

// One game's counts: its first ball is already in play. Besides the counts its table's totals
// add up, the game's own figures for its recap: the bonus paid in all, the longest combo and the
// most points one ball made (from `ballFrom`, the score its ball in play began at).
function tally() {
  return { score: 0, seconds: 0, ...zero(COUNTS), balls: 1, shots: zero(SHOTS), bonus: 0, longestCombo: 0, bestBall: 0, ballFrom: 0 };
}

// What kind of shot an event made, if any.
const shot = (table, e) => byName[e.type]?.shot?.(table, e.index) ?? null;

// The kinds of shot a table has, in the audits' order.
function shotsOf(table) {
  const have = new Set(ranked.filter(p => p.shot).flatMap(p => table[p.key].map((x, i) => p.shot(table, i))));
  return SHOTS.filter(k => have.has(k));
}

// Adds one tick's events of `game` to its tally.
function count(t, game, events) {
  for (const e of events) {
    const name = EVENTS[e.type];
    if (name) t[name]++;
    const kind = shot(game.table, e);
    if (kind) t.shots[kind]++;
    if (e.type === "combo") t.longestCombo = Math.max(t.longestCombo, e.count);
    if (e.type === "bonusDone") {
      t.bonus += e.points;
      t.bestBall = Math.max(t.bestBall, game.score - t.ballFrom);
      t.ballFrom = game.score;
    }
  }
  t.score = game.score;
  t.seconds = game.ticks * TICK;
}

const RECENT = 100;  // games a table keeps a record of, newest first

// A table's running totals, from nothing; `recent` holds a record of each of its last games.
function totals() {
  return { games: 0, seconds: 0, best: 0, ...zero(COUNTS), balls: 0, shots: zero(SHOTS), recent: [] };
}

// Adds a finished game's tally to the totals; `record` ({ date, seed }) keeps the game's own line.
function add(sum, t, record = null) {
  if (record) sum.recent = [{ ...record, score: t.score, seconds: Math.round(t.seconds) }, ...sum.recent].slice(0, RECENT);
  sum.games++;
  sum.seconds += t.seconds;
  sum.best = Math.max(sum.best, t.score);
  for (const n of COUNTS) sum[n] += t[n];
  for (const n of SHOTS) sum.shots[n] += t.shots[n];
  return sum;
}

// Totals read back from stored settings: anything odd counts as nothing.
function parse(raw) {
  const s = totals(), ok = v => typeof v === "number" && Number.isFinite(v) && v >= 0 && v < 1e15;
  if (raw === null || typeof raw !== "object") return s;
  for (const n of ["games", "seconds", "best", ...COUNTS]) if (ok(raw[n])) s[n] = raw[n];
  if (raw.shots && typeof raw.shots === "object") for (const n of SHOTS) if (ok(raw.shots[n])) s.shots[n] = raw.shots[n];
  if (Array.isArray(raw.recent))
    s.recent = raw.recent.slice(0, RECENT).filter(r => r && typeof r.date === "string" && r.date.length < 40 &&
      Number.isSafeInteger(r.seed) && r.seed >= 0 && ok(r.score) && ok(r.seconds)).map(({ date, seed, score, seconds }) => ({ date, seed, score, seconds }));
  return s;
}

export { SHOTS, tally, count, totals, add, parse, shotsOf, saucerShot };
