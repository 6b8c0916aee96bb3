// The page is in one mode at a time: the screen in front. A screen registers itself with the
// elements it shows, what it does on entering and leaving, and what Back does; which elements are
// hidden, whether a game is in play, the sound and the frame loop all follow from the mode.
//
// A screen: { name, shows: element ids, focus: the id arrows walk in, view: what the test view
// calls it ("menu", "options", "stats" or "game"), runs: the game on the table goes on (played or
// watched), hush: a game stands paused behind it, enter(from, ...args), leave(to), back(), restored() }.
import { $, focusFirst } from "./ui.js";

const screens = new Map();
const followers = [];
let front = null;

export function register(screen) {
  screens.set(screen.name, screen);
  return screen;
}

export const mode = () => front?.name ?? "";
export const inFront = () => front;
export const isMode = (...names) => names.includes(mode());
// A game is on the table: being played, paused, or over with its score shown.
export const showingGame = () => front?.view === "game";
export const playing = () => mode() === "playing";
export const running = () => !!front?.runs;

// Called after every change of mode.
export const follow = f => { followers.push(f); };

function reveal(screen) {
  const shown = new Set(screen.shows);
  for (const s of screens.values()) for (const id of s.shows) $(id).hidden = !shown.has(id);
}

export function go(name, ...args) {
  const next = screens.get(name), before = front;
  before?.leave?.(next);
  front = next;
  reveal(next);
  next.enter?.(before, ...args);
  changed();
}

// Back to a screen that was behind another, as it was left.
export function restore(to) {
  const screen = typeof to === "string" ? screens.get(to) : to;
  front = screen;
  reveal(screen);
  if (screen.restored) screen.restored(); else focusFirst($(screen.focus));
  changed();
}

export const changed = () => followers.forEach(f => f(front));
export const back = () => front?.back?.();
