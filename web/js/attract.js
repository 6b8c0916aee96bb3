// The demo behind the start menu: a game the page plays by itself, pressing what a player would
// press — the plunger while a ball waits, a flipper when a ball comes down on it.
import { Game } from "./game.js";

class Demo {
  constructor(table, seed = 1) {
    this.game = new Game(table, { seed });
    this.seed = seed;
    this.hold = { left: 0, right: 0, pull: 0 };
  }

  random() { return (this.seed = (this.seed * 16807) % 2147483647) / 2147483647; }

  // The input for the next tick.
  input() {
    const w = this.game.world, p = w.plunger, h = this.hold;
    const waiting = w.balls.some(b => b.live && Math.abs(b.x - p.x) < p.width && b.y > p.top - 3 * w.r && Math.abs(b.vy) < 5);
    if (waiting && h.pull <= -60) h.pull = 60 + Math.floor(this.random() * 60);
    for (const f of w.flippers)
      if (h[f.side] <= -30 && this.random() < 0.3 &&
          w.balls.some(b => b.live && !b.path && b.vy > 50 && b.y < f.py + 5 && Math.hypot(b.x - f.px, b.y - f.py) < f.len + 20))
        h[f.side] = 14 + Math.floor(this.random() * 10);
    const input = { left: h.left > 0, right: h.right > 0, pull: h.pull > 0 ? 1 : 0 };
    for (const k of Object.keys(h)) h[k]--;
    return input;
  }

  tick() { return this.game.tick(this.input()); }
}

export { Demo };
