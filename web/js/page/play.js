// Starting a game, pausing and resuming it, and leaving it: the playing and paused screens.
import { t } from "../words.js";
import * as settings from "../settings.js";
import * as audits from "../audits.js";
import { Machine } from "../machine.js";
import { Recorder } from "../replay.js";
import { native } from "../bridge.js";
import { $, banner, clearBanner, focusFirst } from "./ui.js";
import { ask, reply, asking } from "./question.js";
import { register, go, inFront, isMode, playing } from "./screens.js";
import { prefs } from "./player.js";
import { input, sound, display } from "./devices.js";
import { session } from "./session.js";
import { wake, restart, report } from "./loop.js";
import { scoreboard } from "./over.js";
import { showProblem } from "./problem.js";
import { openInstructions } from "./instructions.js";

// Leaving the table's screens for one without it ends the game on it.
const gameScreen = { view: "game", focus: "hud", leave(to) { if (to.view !== "game") clearBanner(); } };

register({
  ...gameScreen, name: "playing", shows: ["hud", "table"], runs: true,
  enter() { wake(); },
  back() { pause(); },
});

register({
  ...gameScreen, name: "paused", shows: ["hud", "table", "paused"], focus: "paused", hush: true,
  enter() { focusFirst($("paused")); wake(); },
  back() { resume(); },
});

// Every game draws its own seed, so no two play alike.
const newSeed = () => Math.floor(Math.random() * 2 ** 32);

// `practice`: what a practice game starts with lit (see Machine), or null for a game that counts.
export function play(e, { practice = null } = {}) {
  reply(false);
  if (e.error) {
    if (!isMode("menu")) go("menu");
    return showProblem(e);
  }
  const start = { key: e.key, name: e.table.name, seed: newSeed(), machine: { ...prefs().machine }, practice,
                  replay: practice === null ? settings.replayScore(prefs(), e.key, e.table.name) : 0 };
  begin(e, new Machine(e.table, start), practice === null ? new Recorder(start) : null);
  go("playing");
  document.activeElement?.blur();
  $("hud-table").textContent = practice === null ? e.table.name : t("{table}: practice", { table: e.table.name });
  banner(`${e.table.name}\n${practice === null ? t("Ball {ball}", { ball: 1 }) : t("Practice")}`);
}

// A game on the table from its start, played (and written down) or watched.
export function begin(e, machine, recorder = null, playback = null) {
  Object.assign(session, { entry: e, machine, recorder, playback, tallies: new Map([[machine.game, audits.tally()]]) });
  restart();
  input.release();
  sound.ready();
  display.clear();
}

// Start in a game: one more player joins, while the first ball lasts.
export function join() {
  const m = session.machine, e = session.playback ? null : m?.join();
  if (!e) return;
  session.recorder?.join();
  session.tallies.set(m.players.at(-1), audits.tally());
  report([e]);
}

// Where leaving a game goes: the menu, or the editor a table is being tried from.
let leaveTo = "menu";
export const returnTo = screen => { leaveTo = screen; };

export function toMenu() {
  Object.assign(session, { machine: null, recorder: null, playback: null });
  input.release();
  go(leaveTo);
  leaveTo = "menu";
}

// Stops the game where it stands; only the player resumes it.
export function pause() {
  if (playing()) go("paused");
}

export function resume() {
  if (!inFront().hush || asking()) return;
  go("playing");
  document.activeElement?.blur();
}

export const togglePause = () => (isMode("paused") ? resume() : pause());

// A game left before its end keeps a player's score once a ball has been played out.
const counts = g => !g.over && g.score > 0 && (g.ball > 1 || g.state !== "play");

// Ends the game in play for another, offering the players their places among the high scores first.
export async function endWithScore() {
  const m = session.machine, e = session.entry;
  if (m?.practice !== null) return;
  const kept = m?.players.filter(g => counts(g) && settings.place(prefs(), e.key, e.table.name, g.score) >= 0) ?? [];
  if (!kept.length) return;
  m.end();
  settings.keepReplay(prefs(), session.recorder?.replay(Math.max(...kept.map(g => g.score))), true);
  await scoreboard(m, t("Game ended"), kept);
}

// Asks before the paused game is left; true once it is.
export async function leave(question, yes) {
  if (!await ask(question, yes)) { focusFirst($("paused")); return false; }
  await endWithScore();
  return true;
}

$("pause-button").addEventListener("click", e => { e.currentTarget.blur(); togglePause(); });
$("full-game").addEventListener("click", e => { e.currentTarget.blur(); native.full(); });
$("resume").addEventListener("click", resume);
$("pause-instructions").addEventListener("click", () => openInstructions(session.entry));
$("restart").addEventListener("click", async () => {
  if (await leave(t("Restart this game from the first ball?"), t("Restart"))) play(session.entry);
});
$("to-menu").addEventListener("click", async () => { if (await leave(t("Leave this game for the menu?"), t("Leave"))) toMenu(); });
