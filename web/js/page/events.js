// What a game's events show and do: sounds, the score display's scenes, lamps, the banner's
// words and the controller's rumble; and the end of the game.
import * as settings from "../settings.js";
import { native } from "../bridge.js";
import { feel } from "../parts/index.js";
import { banner, points } from "./ui.js";
import { prefs, save } from "./player.js";
import { sound, display, renderer } from "./devices.js";
import { session } from "./session.js";
import { forgetPlaces } from "./loop.js";
import { scoreboard } from "./over.js";
import { remember } from "./attract.js";

// A practice game counts for nothing: no audits, no high scores.
function gameOver() {
  const m = session.machine, e = session.entry;
  if (session.playback) return scoreboard(m, "End of the replay", []);
  if (m.practice !== null) return scoreboard(m, "Practice over", []);
  const date = new Date().toISOString().slice(0, 10);
  for (const [g, tally] of session.tallies) settings.audit(prefs(), e.key, tally, { date, seed: g.seed });
  remember(e, m.players.map(g => g.score));
  const best = Math.max(...m.players.map(g => g.score));
  settings.keepReplay(prefs(), session.recorder?.replay(best), settings.place(prefs(), e.key, e.table.name, best) >= 0);
  save();
  scoreboard(m, "Game over");
}

let rumbled = 0;
function rumble(left, right, ms) {
  if (!prefs().rumble || performance.now() - rumbled < 40) return;
  rumbled = performance.now();
  native.rumble(left, right, ms);
}

export function happened(e) {
  const g = session.game;
  sound.play(e, g);
  display.event(e, g);
  renderer.lights.event(e, g);
  renderer.event(e);
  const felt = feel(e, g.table);
  if (felt) rumble(...felt);
  switch (e.type) {
    case "drain": rumble(0.8, 0.8, 300); break;
    case "kickback": banner("Kickback!"); break;
    case "nudge": rumble(0.5, 0.5, 80); renderer.shake(e.direction); break;
    default: {
      const text = says(e, g);
      if (text) banner(text, e.type === "over" ? 1.6 : 2.2);
    }
  }
  if (e.type === "ball" || e.type === "stuck" || e.type === "saved") forgetPlaces();
  if (e.type === "over") gameOver();
}

// The banner's words for what the rules report.
function says(e, g) {
  switch (e.type) {
    case "ball": return e.again ? "Shoot again" : e.player ? `Player ${e.player} up\nBall ${e.ball}` : `Ball ${e.ball}`;
    case "player": return `Player ${e.players} joins`;
    case "replay": return `Replay at ${points(e.score)}\nExtra ball`;
    case "match": return `Match ${String(e.number).padStart(2, "0")}` +
      (e.matched.length ? `\n${e.matched.map(p => `Player ${p}`).join(" and ")} matched!` : "");
    case "playerOver": return `Game over for player ${e.player}`;
    case "stuck": return "The ball was stuck: here it is again";
    case "saved": return "Ball saved";
    case "multiplier": return `Bonus multiplier ×${e.multiplier}`;
    case "bank": return `Bank complete +${points(e.points)}`;
    case "skill": return `Skill shot +${points(e.points)}`;
    case "combo": return `Combo ×${e.count}`;
    case "jackpot": return `Jackpot +${points(e.points)}`;
    case "lockLit": return "Lock is lit";
    case "lock": return e.locks < e.of ? `Ball ${e.locks} locked` : "";
    case "multiball": return `Multiball!\n${e.balls} balls`;
    case "single": return "Multiball over";
    case "extraLit": return "Extra ball is lit";
    case "extraBall": return "Extra ball!";
    case "warning": return e.count < e.of ? "Warning" : "Danger";
    case "tilt": return "TILT";
    case "mode": return `${e.name}!`;
    case "modeDone": return `${e.name} complete\n+${points(e.points)}`;
    case "modeOver": return `${e.name} is over`;
    case "wizardLit": return `Every mode done\n${e.name} is lit`;
    case "wizard": return `Wizard mode\n${e.name}!`;
    case "wizardDone": return `${e.name} conquered\n+${points(e.points)}`;
    case "kickbackLit": return "Kickback lit";
    case "outlane": return e.kickback ? "" : "Outlane";
    case "bonus": return g.ball < g.balls || g.extra ? "Ball lost" : "Last ball lost";
    case "bonusDone": return e.points ? `Bonus +${points(e.points)}` : "";
  }
  return "";
}
