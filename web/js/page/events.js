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
import { t } from "../words.js";
import { remember } from "./attract.js";

// A practice game counts for nothing: no audits, no high scores.
function gameOver() {
  const m = session.machine, e = session.entry;
  if (session.playback) return scoreboard(m, t("End of the replay"), []);
  if (m.practice !== null) return scoreboard(m, t("Practice over"), []);
  const date = new Date().toISOString().slice(0, 10);
  for (const [g, tally] of session.tallies) settings.audit(prefs(), e.key, tally, { date, seed: g.seed });
  remember(e, m.players.map(g => g.score));
  const best = Math.max(...m.players.map(g => g.score));
  settings.keepReplay(prefs(), session.recorder?.replay(best), settings.place(prefs(), e.key, e.table.name, best) >= 0);
  save();
  scoreboard(m, t("Game over"));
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
    case "kickback": banner(t("Kickback!")); break;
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
    case "ball": return e.again ? t("Shoot again") : e.player ? t("Player {player} up\nBall {ball}", e) : t("Ball {ball}", e);
    case "player": return t("Player {players} joins", e);
    case "replay": return t("Replay at {score}\nExtra ball", { score: points(e.score) });
    case "match": return t("Match {number}", { number: String(e.number).padStart(2, "0") }) + (e.matched.length ? "\n" +
      t("{players} matched!", { players: e.matched.map(p => t("Player {player}", { player: p })).join(t(" and ")) }) : "");
    case "playerOver": return t("Game over for player {player}", e);
    case "stuck": return t("The ball was stuck: here it is again");
    case "saved": return t("Ball saved");
    case "multiplier": return t("Bonus multiplier ×{multiplier}", e);
    case "bank": return t("Bank complete +{points}", { points: points(e.points) });
    case "skill": return t("Skill shot +{points}", { points: points(e.points) });
    case "combo": return t("Combo ×{count}", e);
    case "jackpot": return t("Jackpot +{points}", { points: points(e.points) });
    case "lockLit": return t("Lock is lit");
    case "lock": return e.locks < e.of ? t("Ball {locks} locked", e) : "";
    case "multiball": return t("Multiball!\n{balls} balls", e);
    case "single": return t("Multiball over");
    case "extraLit": return t("Extra ball is lit");
    case "extraBall": return t("Extra ball!");
    case "warning": return e.count < e.of ? t("Warning") : t("Danger");
    case "tilt": return "TILT";
    case "mode": return t("{name}!", e);
    case "modeDone": return t("{name} complete\n+{points}", { name: e.name, points: points(e.points) });
    case "modeOver": return t("{name} is over", e);
    case "wizardLit": return t("Every mode done\n{name} is lit", e);
    case "wizard": return t("Wizard mode\n{name}!", e);
    case "wizardDone": return t("{name} conquered\n+{points}", { name: e.name, points: points(e.points) });
    case "kickbackLit": return t("Kickback lit");
    case "outlane": return e.kickback ? "" : t("Outlane");
    case "bonus": return g.ball < g.balls || g.extra ? t("Ball lost") : t("Last ball lost");
    case "bonusDone": return e.points ? t("Bonus +{points}", { points: points(e.points) }) : "";
  }
  return "";
}
