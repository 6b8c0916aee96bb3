// Watching a kept game: played back from its seed and inputs, with the display and the sound,
// held with the pause key and left with Back.
import { t } from "../words.js";
import { Playback } from "../replay.js";
import { $, banner, notice } from "./ui.js";
import { register, go, isMode } from "./screens.js";
import { session } from "./session.js";
import { wake } from "./loop.js";
import { begin, toMenu } from "./play.js";
import { scoreboard } from "./over.js";

const watching = { view: "game", focus: "hud", back() { toMenu(); } };
register({ ...watching, name: "watching", shows: ["hud", "table"], runs: true, enter() { wake(); } });
register({ ...watching, name: "watch-held", shows: ["hud", "table"], hush: true, enter() { wake(); } });

// Plays the replay back, unless it was made on the table before it changed: the same inputs
// would then play a different game.
export function watch(e, replay) {
  if (replay.key !== e.key) {
    notice(t("This replay was made on an earlier version of \"{name}\", so it would not show the game that was played.", replay));
    return;
  }
  const playback = new Playback(replay, e.table);
  begin(e, playback.machine, null, playback);
  go("watching");
  document.activeElement?.blur();
  $("hud-table").textContent = t("{table}: replay", { table: e.table.name });
  banner(`${t("Replay")}\n${e.table.name}`);
}

export const toggleHeld = () => go(isMode("watching") ? "watch-held" : "watching");

// A game left before its end: its replay ends where the player left it.
export function replayEnded() {
  session.machine.end();
  scoreboard(session.machine, t("End of the replay"), []);
}
