// The statistics screen: a table's audits, as an operator reads them off a machine.
import * as audits from "../audits.js";
import * as settings from "../settings.js";
import { $, focusFirst, points } from "./ui.js";
import { register, go } from "./screens.js";
import { prefs, save } from "./player.js";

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

let shown = null;  // the entry whose statistics are shown

// The replay score as the operator set it: fixed ones are stepped here, table by table.
function showReplay() {
  const e = shown, s = prefs(), how = s.machine.replay, score = settings.replayScore(s, e.key, e.table.name);
  $("stats-replay-score").textContent = how === "off" ? "off (Options)"
    : how === "fixed" ? (score ? `${points(score)}, fixed` : "not set yet")
    : `${score ? points(score) : "none until the high scores are full"}, following the high scores (Options)`;
  $("stats-replay-steps").hidden = how !== "fixed";
}

function stepReplay(by) {
  settings.stepReplay(prefs(), shown.key, shown.table.name, by);
  save();
  showReplay();
}

export function openStats(e) {
  shown = e;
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
  showReplay();
  go("stats");
}

$("replay-lower").addEventListener("click", () => stepReplay(-1));
$("replay-higher").addEventListener("click", () => stepReplay(1));

$("stats-close").addEventListener("click", () => go("menu"));
