// The statistics screen: a table's audits, as an operator reads them off a machine.
import * as audits from "../audits.js";
import * as settings from "../settings.js";
import { $, focusFirst, points } from "./ui.js";
import { register, go } from "./screens.js";
import { prefs, save } from "./player.js";
import { t, num, N_ } from "../words.js";

register({
  name: "stats", shows: ["stats"], focus: "stats", view: "stats",
  enter() { focusFirst($("stats")); },
  back() { go("menu"); },
});

const SHOT_NAMES = { ramp: N_("Ramps made"), orbit: N_("Orbits made"), lock: N_("Locks made"), saucer: N_("Saucers made"),
                     scoop: N_("Scoops made") };
const clock = seconds => { const s = Math.round(seconds); return `${Math.floor(s / 60)}:${String(s % 60).padStart(2, "0")}`; };
const n = v => num(Math.round(v));

// The screen's rows, [label, value], from a table's totals.
function statsRows(sum, table) {
  const g = sum.games, each = v => (g ? t("{count} ({each} a game)", { count: n(v), each: num(v / g, 1) }) : "0");
  return [
    [t("Games played"), n(g)],
    [t("Average game"), g ? clock(sum.seconds / g) : "–"],
    [t("Average ball"), sum.balls ? clock(sum.seconds / sum.balls) : "–"],
    [t("Best score"), g ? n(sum.best) : "–"],
    ...audits.shotsOf(table).map(k => [SHOT_NAMES[k] ? t(SHOT_NAMES[k]) : `${k} made`, each(sum.shots[k])]),
    [t("Skill shots"), each(sum.skillShots)],
    [t("Combos"), each(sum.combos)],
    [t("Multiballs"), each(sum.multiballs)],
    [t("Jackpots"), each(sum.jackpots)],
    [t("Extra balls"), t("{collected} collected, {lit} lit", { collected: n(sum.extraBalls), lit: n(sum.extraLit) })],
    [t("Modes"), t("{done} completed of {started} started", { done: n(sum.modesDone), started: n(sum.modes) })],
    [t("Wizard modes"), n(sum.wizards)],
    [t("Tilts"), n(sum.tilts)],
  ];
}

// The table's last games, newest first: when, the score, how long, and the seed that replays it.
function showRecent(recent) {
  $("stats-recent-title").hidden = !recent.length;
  $("stats-recent").replaceChildren(...recent.slice(0, 10).map(r => {
    const li = document.createElement("li");
    li.textContent = `${r.date}  ${n(r.score).padStart(11)}  ${clock(r.seconds)}  ${t("seed {seed}", { seed: r.seed })}`;
    return li;
  }));
}

let shown = null;  // the entry whose statistics are shown

// The replay score as the operator set it: fixed ones are stepped here, table by table.
function showReplay() {
  const e = shown, s = prefs(), how = s.machine.replay, score = settings.replayScore(s, e.key, e.table.name);
  $("stats-replay-score").textContent = how === "off" ? t("off (Options)")
    : how === "fixed" ? (score ? t("{score}, fixed", { score: points(score) }) : t("not set yet"))
    : score ? t("{score}, following the high scores (Options)", { score: points(score) })
    : t("none until the high scores are full, following the high scores (Options)");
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
  $("stats-title").textContent = t("{table}: statistics", { table: e.table.name });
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
