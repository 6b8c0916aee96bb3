// The playfield's lamps: what each insert shows under the rules (off, lit, flashing, chasing),
// the light shows that take over all of them for a moment (attract, multiball, jackpot, mode
// start), and the general illumination, which dims on a tilt. Levels come in a few steps, so an
// insert is drawn again only when it visibly changes; every time is the game's own, so a paused
// game shows the same lamps at every redraw.
import { byName } from "./parts/index.js";
import { labelPlaces } from "./parts/light.js";

const STEPS = 4;          // brightness steps above off
const FLASH = 0.5;        // seconds of one flash, on and off
const FAST = 0.24;
const SHOWS = { multiball: 3, jackpot: 1.6, mode: 1.5, award: 1 };
const GI_TILT = 0.45;     // how much light the playfield keeps on a tilt

const step = v => Math.round(Math.min(1, Math.max(0, v)) * STEPS) / STEPS;
const wave = (t, period) => (t % period) < period / 2;
// Calm lamps, for players whom flashing troubles: no lamp changes more than three times in any
// second (the common threshold for photosensitivity), and every show is one slow fade.
const CALM = { flash: 1.4, fast: 0.8, fade: 4 };
const fade = t => { const p = (t / CALM.fade) % 1; return 1 - Math.abs(2 * p - 1); };

// What the rules make of each insert: "off", "on", "flash" (a lit shot), "fast" (running out)
// or "chase" (a shot worth most now), as the insert's kind of part reads the game.
const state = (kind, i, game) => byName[kind]?.lamp?.(i, game) ?? "off";

class Lights {
  constructor() {
    this.show = null;    // the show running: { name, t, seconds, at: [x, y] as parts of the table }
    this.attract = false;
    this.time = 0;
    this.calm = false;
  }

  reset() { this.show = null; this.time = 0; }

  // Starts the show an event calls for, at the place it happened where that matters.
  event(e, g) {
    const at = place => place && [place[0] / g.table.size[0], place[1] / g.table.size[1]];
    if (e.type === "multiball") this.start("multiball");
    else if (e.type === "jackpot") this.start("jackpot");
    else if (e.type === "mode" || e.type === "wizard") this.start("mode", at(g.table.saucers[g.modeSaucer]?.at) ?? [0.5, 0.5]);
    else if (["extraBall", "skill", "modeDone", "wizardDone"].includes(e.type)) this.start("award");
  }

  start(name, at = [0.5, 0.5]) {
    // A jackpot's strobe does not cut the multiball's own show short.
    if (this.show?.name === "multiball" && name !== "multiball" && this.show.t < 1.5) return;
    this.show = { name, t: 0, seconds: SHOWS[name], at };
  }

  step(dt, time) {
    this.time = time;
    if (!this.show) return;
    this.show.t += dt;
    if (this.show.t >= this.show.seconds) this.show = null;
  }

  // The general illumination: 1 lit, less on a tilt.
  gi(game) { return game.tilted ? GI_TILT : 1; }

  // How bright an insert is, 0 to 1 in steps: the show's level while one runs, else its rule's.
  // `at` is its place as parts of the table's width and height; `k` one of three lamps of a
  // chasing insert.
  level(what, at, k = 0) {
    const show = this.attract ? { name: "attract", t: this.time } : this.show;
    if (show) return step(this.calm ? 0.2 + 0.8 * fade(show.t) : this.showLevel(show, at));
    const t = this.time;
    if (this.calm) return this.calmLevel(what, t);
    switch (what) {
      case "on": return 1;
      case "flash": return wave(t, FLASH) ? 1 : 0;
      case "fast": return wave(t, FAST) ? 1 : 0;
      case "chase": return Math.floor(t * 8) % 3 === k ? 1 : 0.25;
    }
    return 0;
  }

  calmLevel(what, t) {
    switch (what) {
      case "on": case "chase": return 1;
      case "flash": return wave(t, CALM.flash) ? 1 : 0.25;
      case "fast": return wave(t, CALM.fast) ? 1 : 0.25;
    }
    return 0;
  }

  showLevel(show, [x, y]) {
    const t = show.t;
    switch (show.name) {
      case "multiball": {
        // Bands rising up the table, faster and faster.
        const front = (t * (1.2 + t)) % 1;
        return Math.abs((1 - y) - front) < 0.14 ? 1 : 0.1;
      }
      case "jackpot": return (Math.floor(t * 12) + Math.floor(x * 6) + Math.floor(y * 12)) % 2 ? 1 : 0;
      case "award": return Math.floor(t * 8 + y * 4) % 2 ? 1 : 0.2;
      case "mode": {
        const d = Math.hypot(x - show.at[0], (y - show.at[1]) * 2);
        return Math.abs(d - t * 1.4) < 0.18 ? 1 : 0.1;
      }
      case "attract": {
        // Four patterns in turn: a sweep up, a sweep across, a ring from the middle, a twinkle.
        const q = Math.floor(t * 15) / 15, part = Math.floor(q / 6) % 4, s = q % 6;
        if (part === 0) return Math.abs((1 - y) - (s / 1.5) % 1) < 0.16 ? 1 : 0.15;
        if (part === 1) return Math.abs(x - Math.abs(((s / 1.2) % 2) - 1)) < 0.14 ? 1 : 0.15;
        if (part === 2) return Math.abs(Math.hypot(x - 0.5, (y - 0.5) * 2) - (s / 2) % 1) < 0.15 ? 1 : 0.15;
        return (Math.floor(s * 6) * 7 + Math.round(x * 13) * 3 + Math.round(y * 29)) % 5 === 0 ? 1 : 0.15;
      }
    }
    return 0;
  }
}

export { Lights };
Lights.state = state;
Lights.labelPlaces = labelPlaces;
