// The statistics screen: a table's audits, as an operator reads them off a machine.
import * as audits from "../audits.js";
import { $, focusFirst } from "./ui.js";
import { register, go } from "./screens.js";
import { prefs } from "./player.js";

register({
  name: "stats", shows: ["stats"], focus: "stats", view: "stats",
  enter() { focusFirst($("stats")); },
  back() { go("menu"); },
});

const SHOT_NAMES = { ramp: "Ramps", orbit: "Orbits", lock: "Locks", saucer: "Saucers", scoop: "Scoops" };
const clock = seconds => { const s = Math.round(seconds); return `${Math.floor(s / 60)}:${String(s % 60).padStart(2, "0")}`; };
const n = v => Math.round(v).toLocaleString("en");

// The screen's rows, [label, value], from a table's totals.
function statsRows(sum, table) {
  const g = sum.games, each = v => (g ? `${n(v)} (${(v / g).toFixed(1)} a game)` : "0");
  return [
    ["Games played", n(g)],
    ["Average game", g ? clock(sum.seconds / g) : "–"],
    ["Average ball", sum.balls ? clock(sum.seconds / sum.balls) : "–"],
    ["Best score", g ? n(sum.best) : "–"],
    ...audits.shotsOf(table).map(k => [`${SHOT_NAMES[k]} made`, each(sum.shots[k])]),
    ["Skill shots", each(sum.skillShots)],
    ["Combos", each(sum.combos)],
    ["Multiballs", each(sum.multiballs)],
    ["Jackpots", each(sum.jackpots)],
    ["Extra balls", `${n(sum.extraBalls)} collected, ${n(sum.extraLit)} lit`],
    ["Modes", `${n(sum.modesDone)} completed of ${n(sum.modes)} started`],
    ["Wizard modes", n(sum.wizards)],
    ["Tilts", n(sum.tilts)],
  ];
}

// The table's last games, newest first: when, the score, how long, and the seed that replays it.
function showRecent(recent) {
  $("stats-recent-title").hidden = !recent.length;
  $("stats-recent").replaceChildren(...recent.slice(0, 10).map(r => {
    const li = document.createElement("li");
    li.textContent = `${r.date}  ${n(r.score).padStart(11)}  ${clock(r.seconds)}  seed ${r.seed}`;
    return li;
  }));
}

export function openStats(e) {
  const sum = prefs().audits[e.key] ?? audits.totals();
  $("stats-title").textContent = `${e.table.name}: statistics`;
  $("stats-none").hidden = sum.games > 0;
  showRecent(sum.recent);
  $("stats-rows").replaceChildren(...statsRows(sum, e.table).flatMap(([label, value]) => {
    const dt = document.createElement("dt"), dd = document.createElement("dd");
    dt.textContent = label;
    dd.textContent = value;
    return [dt, dd];
  }));
  go("stats");
}

$("stats-close").addEventListener("click", () => go("menu"));
