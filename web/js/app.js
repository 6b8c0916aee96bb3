// The page itself: start-up, what follows the screen in front, opened files, and the `KR`
// functions the native side calls. Each screen is a module of its own under page/.
import { native } from "./bridge.js";
import { notice } from "./page/ui.js";
import { follow, go, isMode, playing, showingGame } from "./page/screens.js";
import { load } from "./page/player.js";
import { input, sound } from "./page/devices.js";
import { refresh, libraryTables, readEntry } from "./page/library.js";
import { session } from "./page/session.js";
import { wake, hear, stall } from "./page/loop.js";
import { stir, rest, showNow } from "./page/attract.js";
import { keyDown, keyUp, pad, padGone, showPad, pointed } from "./page/controls.js";
import { renderMenu, tablesChanged } from "./page/menu.js";
import { play, pause, leave } from "./page/play.js";
import { testing } from "./page/testing.js";
import { applyMotion } from "./page/motion.js";
import "./page/options.js";

// The native side knows when a game is in play, to keep the display awake and hold the keys.
follow(() => {
  native.playing(playing());
  input.setLive(playing());
  hear();
});

function wire() {
  addEventListener("keydown", keyDown);
  addEventListener("keyup", keyUp);
  // Focus gone, window hidden or minimised: the game waits for the player.
  addEventListener("blur", () => { input.release(); pause(); rest(); });
  addEventListener("focus", stir);
  document.addEventListener("visibilitychange", () => {
    if (document.hidden) { pause(); rest(); } else stir();
    stall();
    wake();
    hear();
  });
  addEventListener("pointermove", stir);
  addEventListener("pointerdown", pointed);
  addEventListener("resize", () => { wake(); showNow(); });
}

async function start() {
  wire();
  const mine = load(await native.getSettings());
  applyMotion();
  sound.setVolume(mine.volume);
  sound.setMusic(mine.music);
  await refresh();
  go("menu");
}

export const started = start().catch(e => { notice(`The game could not start properly (${e.message}).`); });

// Opened files are handled one after another: a table that can't be played holds the next
// one back until its message is closed, and a game in progress is left only when the player says so.
let opening = Promise.resolve();
function openFile(f) {
  const done = opening.then(() => openOne(f));
  opening = done.catch(() => {});
  return done;
}

async function openOne(f) {
  await started;
  await refresh();
  const listed = libraryTables().find(x => x.file === f), e = listed && await readEntry(listed);
  if (!e) {
    if (isMode("menu")) renderMenu();
    notice(`"${f}" is not in the tables folder.`);
    return;
  }
  const g = session.game;
  if (!e.error && showingGame() && g && !g.over) {
    pause();
    if (!await leave(`Leave this game to play "${e.table.name}"?`, "Play it")) return;
  }
  await play(e);
}

window.KR = {
  app: { ready: started },
  openFile,
  pad,
  padHere: () => showPad(true),
  // No program here could show the tables folder: the player is told where it is.
  tablesFolderUnshown: path => notice(`The tables folder can't be shown here. It is ${path}`),
  padGone,
  tablesChanged,
  // The settings file could not be read, so it was kept aside before these settings replaced it.
  settingsKept: (file, folder) =>
    notice(`Your earlier settings could not be read. They were kept as "${file}" ${folder ? `in ${folder}` : "beside the new ones"}.`),
  // A table file handed over by the desktop could not be taken into the library.
  fileUnopened: (file, why) => notice(`"${file}" could not be opened: ${why}`),
};
// What self-test scripts, benchmarks and the page's own tests may see and do; nothing else of the
// page is reachable from outside it.
window.TW = { app: testing };
