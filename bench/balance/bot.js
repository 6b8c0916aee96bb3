// A player for the balance report. It plunges for the lit skill lane, flips at balls coming down
// on a flipper, catches slow ones and, from a cradle or a ball rolling down an inlane, aims: it
// picks the shot the rules ask for, looks up in the flipper-shot map when to flip for it, and
// flips then with a human's timing error.
import * as shots from "../../web/js/shots.js";
import { Game } from "../../web/js/game.js";

import * as physics from "../../web/js/physics.js";
const TICK = physics.TICK;
const CATCH_SPEED = 1100;  // mm/s: slower balls coming down are caught on a raised flipper
const SETTLE = 12;         // ticks a ball lies still on a raised flipper before it counts as cradled
const HOLD = 30;           // ticks a flip is held
const REST_SPEED = 60;     // mm/s: a ball slower than this lies on a flipper rather than comes at it

const gauss = random => Math.sqrt(-2 * Math.log(1 - random())) * Math.cos(2 * Math.PI * random());

class Bot {
  // `noise` is the spread of the flips' timing in seconds, `pullNoise` that of the plunge.
  constructor(game, map, plunges, { seed = 1, noise = 0.012, pullNoise = 0.03 } = {}) {
    Object.assign(this, { game, map, plunges, noise, pullNoise });
    this.random = physics.random(seed ^ 0x5eed);
    this.tick = 0;
    this.pull = { want: 0, left: 0, rest: 0 };
    this.sides = {};
    for (const side of ["left", "right"]) this.sides[side] = { press: -1, until: -1, catching: false, still: 0, rest: 0 };
  }

  jitter() { return Math.round(gauss(this.random) * this.noise / TICK); }

  // The shots the rules ask for now, the most wanted first.
  wanted() {
    const g = this.game, t = g.table, names = shots.shotNames(t);
    const paths = names.filter(n => n.startsWith("ramp") || n.startsWith("orbit"));
    const saucers = names.filter(n => n === "saucer" || n === "scoop");
    const modeName = g.modeSaucer >= 0 ? shots.shotName(t, { type: "saucer", index: g.modeSaucer }) : null;
    const list = [];
    if (g.multiball) list.push(paths.length ? paths : ["lock"]);
    if (g.lockLit) list.push(["lock"]);
    if (g.extraLit) list.push([...saucers, "lock"]);
    const goal = g.modeGoal?.();
    if (goal === "path") list.push(paths);
    if (goal === "saucer") list.push(saucers);
    if (g.modeReady?.() && modeName) list.push([modeName]);
    list.push(paths, saucers);
    return list.filter(l => l.length);
  }

  // When to flip in a situation for the shot wanted most that it can make, or null.
  aim(situation) {
    if (!situation?.timings.length) return null;
    for (const names of this.wanted()) {
      let best = null;
      for (const name of names) {
        const runs = [];
        let run = [];
        for (const t of situation.timings) {
          if (t.made.includes(name)) run.push(t.at);
          else if (run.length) { runs.push(run); run = []; }
        }
        if (run.length) runs.push(run);
        for (const r of runs) if (!best || r.length > best.length) best = r;
      }
      if (best) return best[Math.floor(best.length / 2)];
    }
    return null;
  }

  situation(side, name) {
    return this.map.find(s => s.side === side && s.name === name && this.game.world.flippers[s.flipper].side === side);
  }

  // The input for the next tick, given the events of the last one.
  input(events) {
    const g = this.game, w = g.world, now = ++this.tick;
    for (const e of events) if (e.type === "lane" && g.table.lanes[e.index].kind === "inlane") this.inlane(e);
    const input = { pull: this.plunge() };
    for (const side of ["left", "right"]) input[side] = this.flipper(side, now);
    // While the ball waits, the right flipper moves the skill shot to the lane the bot can plunge for.
    const lane = this.skillLane();
    if (this.waiting() && lane >= 0 && g.skill.on && g.skill.lane !== lane && this.pull.left === 0) input.right = now % 8 < 4;
    return input;
  }

  // A ball rolling down an inlane: flip for the wanted shot by the map of its nearest speed.
  inlane(e) {
    const lane = this.game.table.lanes[e.index], side = lane.at[0] < this.game.table.size[0] / 2 ? "left" : "right";
    const s = this.sides[side];
    if (s.press >= this.tick || s.catching) return;
    const speed = Math.hypot(e.ball.vx, e.ball.vy);
    const nearest = shots.SPEEDS.reduce((a, b) => (Math.abs(b - speed) < Math.abs(a - speed) ? b : a));
    const at = this.aim(this.situation(side, `inlane ${nearest}`));
    if (at === null) return;
    s.press = this.tick + at + this.jitter();
    s.until = s.press + HOLD;
  }

  flipper(side, now) {
    const s = this.sides[side], w = this.game.world;
    if (s.press >= 0 && now < s.press) return false;
    if (s.press >= 0 && now < s.until) return true;
    if (s.press >= 0) s.press = -1;
    const fs = w.flippers.filter(f => f.side === side), f = fs.reduce((a, b) => (b.py > a.py ? b : a));
    const balls = w.balls.filter(b => b.live && !b.path && !b.held);
    const coming = balls.filter(b => b.vy > -50 && b.y < f.py + 12 && Math.hypot(b.x - f.px, b.y - f.py) < f.reach + 12 + Math.max(0, b.vy) * 0.05);
    if (s.catching) {
      const b = coming[0];
      if (!b || now - s.caught > 240) { s.catching = false; return false; }
      s.still = Math.hypot(b.vx, b.vy) < 25 ? s.still + 1 : 0;
      if (s.still < SETTLE) return true;
      // Cradled: let go and flip when the map says.
      s.catching = false;
      const at = this.aim(this.situation(side, "cradled"));
      s.press = now + 1 + (at ?? Math.floor(this.random() * 20)) + this.jitter();
      s.until = s.press + HOLD;
      return false;
    }
    if (!coming.length) return false;
    const b = coming[0], speed = Math.hypot(b.vx, b.vy);
    if (balls.length === 1 && speed < CATCH_SPEED && this.situation(side, "cradled")) {
      s.catching = true; s.caught = now; s.still = 0;
      return true;
    }
    // A ball at rest on a flipper it cannot cradle is let roll off it, as a player would, rather
    // than flipped at where a flip gives it nothing.
    if (speed < REST_SPEED) return false;
    s.press = now + Math.max(0, this.jitter());
    s.until = s.press + HOLD;
    return s.press === now;
  }

  waiting() {
    const g = this.game, w = g.world, p = w.plunger;
    return !g.launched && g.state === "play" &&
      w.balls.some(b => b.live && Math.abs(b.x - p.x) < p.width && b.y > p.top - 3 * w.r && Math.abs(b.vy) < 5);
  }

  // The top lane with the widest span of plunger strengths that reach it, or -1.
  skillLane() {
    if (this.lane !== undefined) return this.lane;
    const counts = new Map();
    for (const x of this.plunges) if (x.lane >= 0) counts.set(x.lane, (counts.get(x.lane) ?? 0) + 1);
    this.lane = [...counts].sort((a, b) => b[1] - a[1])[0]?.[0] ?? -1;
    return this.lane;
  }

  // Pulls for the skill lane when the map knows a strength for it, and lets go.
  plunge() {
    const g = this.game, q = this.pull;
    if (q.left > 0) { q.left--; return q.want; }
    if (!this.waiting()) { q.rest = 0; return 0; }
    if (g.skill.on && this.skillLane() >= 0 && g.skill.lane !== this.skillLane()) return 0;
    if (++q.rest < 30) return 0;
    const lane = g.skill.on ? g.skill.lane : -1, pulls = this.plunges.filter(x => x.lane === lane);
    const base = pulls.length ? pulls[Math.floor(pulls.length / 2)].pull : 0.9 + 0.1 * this.random();
    q.want = Math.max(0.05, Math.min(1, base + gauss(this.random) * this.pullNoise));
    q.left = 50;
    q.rest = 0;
    return q.want;
  }
}

// Which top lane a plunge of each strength reaches first: { pull, lane } with lane -1 for none.
function plunges(table, steps = 36) {
  const out = [];
  for (let k = 0; k < steps; k++) {
    const pull = 0.3 + 0.7 * k / (steps - 1), g = new Game(table, { seed: 1 });
    let lane = -1;
    for (let t = 0; t < 120 * 5 && lane < 0; t++) {
      const events = g.tick({ pull: t < 50 ? pull : 0 });
      for (const e of events) if (e.type === "lane" && g.top.includes(e.index)) lane = g.top.indexOf(e.index);
      if (events.some(e => ["bumper", "drain", "sling"].includes(e.type))) break;
    }
    out.push({ pull, lane });
  }
  return out;
}

export { Bot };
export { plunges };
