#!/usr/bin/env node
// The balance report: `node bench/balance.js [--games N] [--seed S] [--table NAME] [--json]`
// plays N seeded bot games on each shipped table (or the one named, or a table file given by
// path) over the page's own code and prints the audits and the flipper-shot map.
import fs from "node:fs";
import path from "node:path";
import * as schema from "../web/js/schema.js";
import { shipped } from "../web/tables/shipped.js";
import * as balance from "./balance/report.js";

function args(argv) {
  const o = { games: 30, seed: 1, tables: [], json: false };
  for (let i = 0; i < argv.length; i++) {
    const a = argv[i], next = () => argv[++i];
    if (a === "--games") o.games = Math.max(1, Math.min(10000, parseInt(next(), 10) || 30));
    else if (a === "--seed") o.seed = (parseInt(next(), 10) || 1) >>> 0;
    else if (a === "--table") o.tables.push(next());
    else if (a === "--json") o.json = true;
    else throw new Error(`unknown argument ${a}`);
  }
  return o;
}

// A table named among the shipped ones, or read from a file.
function table(name) {
  const raw = shipped.find(t => t.name.toLowerCase() === name.toLowerCase());
  const text = raw ? JSON.stringify(raw) : fs.readFileSync(path.resolve(name), "utf8");
  const { table: t, error } = schema.load(text);
  if (error) throw new Error(`${name}: ${error}`);
  return t;
}

const pct = x => `${Math.round(100 * x)} %`;
const num = x => (Number.isInteger(x) ? String(x) : x.toFixed(x < 10 ? 2 : 1));

function print(r) {
  const f = r.figures, lines = [`## ${r.table}: ${f.games} games`, "", "| audit | value |", "|---|---|"];
  const row = (k, v) => lines.push(`| ${k} | ${v} |`);
  row("game length, median (longest)", `${num(f.medianMinutes)} min (${num(f.longestMinutes)} min${f.unfinished ? `, ${f.unfinished} stopped at ${balance.LIMIT / 60}` : ""})`);
  row("ball time, median", `${num(f.medianBallSeconds)} s`);
  row("score, median (different scores)", `${f.medianScore.toLocaleString("en")} (${f.distinctScores})`);
  row("shots made per game", Object.entries(f.shotsPerGame).filter(([, v]) => v).map(([k, v]) => `${k} ${num(v)}`).join(", ") || "none");
  row("games with a multiball", `${pct(f.multiballGames)} (${f.multiballs} multiballs)`);
  row("multiballs with a jackpot", f.multiballs ? pct(f.jackpotMultiballs) : "–");
  row("games with the extra ball lit", `${pct(f.extraLitGames)} (${f.extraBalls} collected)`);
  row("combos, median game", num(f.medianCombos));
  for (const [name, m] of Object.entries(f.modes)) row(`${name}: completed / started`, `${m.done} / ${m.started} (${pct(m.rate)})`);
  row("games reaching the wizard mode", pct(f.wizardGames));
  row("tilts, balls stuck", `${f.tilts}, ${f.stuck}`);
  lines.push("", "Flipper-shot map (share of flip timings that make each shot):", "");
  const names = Object.keys(r.shares[0]?.share ?? {});
  lines.push(`| flipper | ball | ${names.join(" | ")} |`, `|---|---|${names.map(() => "---|").join("")}`);
  for (const s of r.shares) lines.push(`| ${s.side} ${s.flipper} | ${s.name} | ${names.map(n => pct(s.share[n])).join(" | ")} |`);
  const lanes = r.plunges.map(x => (x.lane < 0 ? "·" : x.lane)).join("");
  lines.push("", `Skill lane by plunge strength (0.3 → 1): ${lanes}${balance.monotonic(r.plunges) ? "" : "  (not in order)"}`, "");
  console.log(lines.join("\n"));
}

function main() {
  const o = args(process.argv.slice(2));
  const tables = o.tables.length ? o.tables.map(table) : shipped.map(raw => table(raw.name));
  const results = tables.map(t => balance.run(t, { games: o.games, seed: o.seed }));
  if (o.json) console.log(JSON.stringify(results.map(r => ({ table: r.table, figures: r.figures, shares: r.shares })), null, 2));
  else results.forEach(print);
}

try { main(); } catch (e) { console.error(`balance: ${e.message}`); process.exit(2); }
