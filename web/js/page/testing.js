// What self-test scripts, benchmarks and the page's own tests may read and do. They read through
// `view`, which nothing can be written through, and change the game only by the named operations
// here, so that no test reaches into the game in progress.
import { inFront } from "./screens.js";
import { prefs, save } from "./player.js";
import { renderer, display, marquee, sound } from "./devices.js";
import { session } from "./session.js";
import { frameAsked, report } from "./loop.js";
import { capturing } from "./options.js";

// A view of `target` that reads as it does and refuses every write, however deep.
const views = new WeakMap();
function readOnly(target) {
  if (target === null || typeof target !== "object") return target;
  let view = views.get(target);
  if (!view) {
    view = new Proxy(target, {
      get: (t, k) => {
        const v = Reflect.get(t, k);
        return typeof v === "function" ? v.bind(readOnly(t)) : readOnly(v);
      },
      set: () => { throw new TypeError("the test view is read-only: change the game through TW.app's operations"); },
      defineProperty: () => false,
      deleteProperty: () => false,
    });
    views.set(target, view);
  }
  return view;
}

// screen: "menu", "options", "stats" or "game"; game: the game on the table or null; paused;
// capture: the action whose key or button is being chosen, or null; settings; frame: non-zero
// while a frame is asked for.
const view = Object.freeze({
  get screen() { return inFront()?.view ?? "menu"; },
  get game() { return readOnly(session.game); },
  get paused() { return !!inFront()?.hush; },
  get capture() { return capturing(); },
  get settings() { return readOnly(prefs()); },
  get frame() { return frameAsked(); },
});

const game = () => {
  if (!session.game) throw new Error("no game is in play");
  return session.game;
};

export const testing = Object.freeze({
  view,
  // Where the table is drawn (its lamps in `renderer.lights`), the score display (its rows'
  // text in `display.lines`) and the menu's (`marquee`), and what plays the effects and the music.
  renderer, display, marquee, sound,
  // Puts the game at a score and a ball, as if it had been played there; `skillShot` false puts
  // the skill shot out, so its lane neither flashes nor moves.
  set({ score, ball, skillShot } = {}) {
    const g = game();
    if (score !== undefined) g.score = score;
    if (ball !== undefined) g.ball = ball;
    if (skillShot === false) g.skill.on = false;
  },
  // Reports these events with the next tick's, as if the table had.
  report(events) { game(); report(events); },
  // The rules take the event as if the ball had made it; it and what they answer are reported.
  hit(e) { const more = []; game().apply(e, more); report([e, ...more]); },
  // Drains the last ball at once: the game ends at the next tick, as a game played out does.
  finish() {
    const g = game();
    Object.assign(g, { ball: g.balls, state: "drained", wait: 0 });
  },
  // A jackpot scored, or a multiball started, as the rules would; what they answer is reported.
  jackpot() { const more = []; game().jackpotShot(more); report(more); },
  multiball() { const more = []; game().startMultiball(more); report(more); },
  // Calls `f` with each event of the game in play; returns what stops it.
  listen(f) { return game().listen(f); },
  // The player's settings changed by `change`, then saved as the page saves them.
  change(change) { change(prefs()); return save(); },
  // The state of the game in play as plain data, for a test to keep.
  snapshot() {
    const g = session.game;
    if (!g) return null;
    const w = g.world, m = session.machine;
    return structuredClone({
      player: m.player, players: m.players.map(p => p.score),
      score: g.score, ball: g.ball, balls: g.balls, ticks: g.ticks, state: g.state, over: g.over, launched: g.launched,
      world: { balls: w.balls.map(({ x, y, vx, vy, live }) => ({ x, y, vx, vy, live })),
               flippers: w.flippers.map(({ side, angle }) => ({ side, angle })), plunger: { pull: w.plunger.pull } },
    });
  },
});
