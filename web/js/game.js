// The rules of a game: balls and ball save, score and the end-of-ball bonus with its multiplier,
// target banks, inlanes, outlanes and kickbacks, the skill shot, ramps and orbits with combos,
// locks, multiball and its jackpot, an extra ball, timed modes taken in turn and the wizard mode
// that completing them all lights, nudging and tilt. A game is
// driven one physics tick at a time and reports what happened, so the page can show it, make
// sounds and rumble. Everything is counted in ticks, and chance comes only from the game's seed:
// the same seed and the same inputs always give the same game.
import * as physics from "./physics.js";
import { parts, byName, having } from "./parts/index.js";
import { t, tn, num } from "./words.js";
const TICK = physics.TICK;
const DRAIN_PAUSE = 1.2;   // seconds between the bonus and the next ball
const SKILL_TURN = 0.6;    // seconds between moves of the skill lane while the ball waits
const LAUNCH_GAP = 0.8;    // seconds between the balls fired for a multiball
// The operator's settings: the share of the table's ball saves kept, and how far the tilt bob
// may swing before it warns at each tilt sensitivity, in the swings of a single nudge.
const SAVES = { off: 0, short: 0.5, normal: 1, long: 1.5 };
const TILTS = { low: 2.6, normal: 2, high: 1.4 };
const TILT_RING = 1.5;     // the tilt itself, as far again past the warning
const BOB_FREQ = 2.5;      // Hz: the bob's own swing
const BOB_DAMP = 1.5;      // per second its swing dies away by
const COUNT_RATE = 1.6;    // seconds the bonus takes to count up
const NUDGES = { left: [-1, -0.3], right: [1, -0.3], up: [0, -1] };
// What a mode calls the parts it asks to be hit, one and many.
const NOUNS = Object.fromEntries(parts.filter(p => p.nouns).map(p => [p.name, p.nouns]));

class Game {
  // `seed` is kept with the game, so that a game can be played again exactly from it. `machine`
  // holds the operator's settings: balls (0: the table's own), ballSave and tilt, by name.
  constructor(table, { seed = 1, machine = {} } = {}) {
    const { rules, balls } = Game.played(table, machine);
    this.table = table;
    this.rules = rules;
    this.balls = balls;
    this.shakeLimit = TILTS[machine.tilt] ?? TILTS.normal;
    this.seed = seed >>> 0;
    this.world = physics.world(table, this.seed);
    this.score = 0;
    this.ball = 1;
    this.extra = 0;          // extra balls earned and not yet played
    this.state = "play";     // "play", "bonus" (counting it), "drained" (waiting for the next ball) or "over"
    this.wait = 0;
    this.ticks = 0;
    for (const part of having("play")) part.play(this);
    this.lockLit = this.lockSaucer >= 0 && rules.lockLit;
    this.locks = 0;
    this.multiball = false;
    this.toLaunch = 0;
    this.launchWait = 0;
    this.jackpot = rules.jackpot;
    this.paths = 0;          // ramps and orbits made this game
    this.extraLit = false;
    this.combo = { count: 0, left: 0 };
    // The mode in turn: `at` in the table's modes, or the wizard mode once they are all done.
    this.mode = rules.modes.length ? { state: "ready", left: 0, got: 0, at: 0, wizard: false } : null;
    this.modesDone = rules.modes.map(() => false);
    this.wizardLit = false;
    this.nudged = null;
    this.counting = null;    // the bonus being counted: { bonus, multiplier, shown, left }
    this.listeners = [];
    this.startBall();
  }

  // The rules and the balls a game of `table` is played with under the operator's settings.
  static played(table, machine = {}) {
    const save = SAVES[machine.ballSave] ?? 1, r = table.rules;
    return { rules: { ...r, ballSave: r.ballSave * save, multiballSave: r.multiballSave * save }, balls: machine.balls || table.balls };
  }

  get over() { return this.state === "over"; }
  // The player left before the last ball drained.
  end() { this.state = "over"; }

  // Calls `f(event)` for every event of every tick from now on (the rules' own, such as
  // "jackpot", "multiball", "mode", "modeDone", "extraBall" and "tilt", and the physics' hits),
  // for whatever shows or plays them; returns the function that stops it.
  listen(f) {
    this.listeners.push(f);
    return () => { this.listeners = this.listeners.filter(x => x !== f); };
  }

  startBall() {
    physics.serve(this.world);
    this.multiplier = 1;
    this.bonus = 0;
    this.launched = false;
    this.save = { armed: this.rules.ballSave > 0, left: this.rules.ballSave };
    this.skill = { lane: this.top.length ? 0 : -1, on: this.top.length > 0, turn: SKILL_TURN, left: this.rules.skillSeconds };
    this.bob = { x: 0, v: 0, over: false };
    this.warnings = 0;
    this.tilted = false;
    this.kickbacksKept = null;
  }

  // Shoves the cabinet at the next tick: "left", "right" or "up".
  nudge(direction) {
    if (NUDGES[direction] && this.state === "play") this.nudged = direction;
  }

  // Whether the rule a light is tied to is on now.
  on(rule) {
    switch (rule) {
      case "ballSave": return this.save.armed && this.save.left > 0 && !this.tilted;
      case "kickback": return this.world.kickbacks.some(k => k.lit);
      case "lock": return this.lockLit;
      case "multiball": return this.multiball;
      case "jackpot": return this.multiball;
      case "extraBall": return this.extraLit;
      case "mode": return !!this.mode && this.mode.state === "running";
      case "skillShot": return this.skill.on;
      case "combo": return this.combo.left > 0 && this.combo.count > 0;
    }
    return false;
  }

  // Advances one tick with the input { left, right, pull }; returns the tick's events, each
  // scoring event carrying the points it gave.
  tick(input) {
    const events = this.step(input);
    for (const f of this.listeners) for (const e of events) f(e);
    return events;
  }

  step(input) {
    this.ticks++;
    if (this.state === "over") return [];
    if (this.state === "bonus") return this.countBonus();
    if (this.state === "drained") return this.nextBall();
    const more = [];
    if (this.nudged) this.shove(this.nudged, more);
    this.nudged = null;
    const held = this.tilted ? { pull: input.pull } : input;
    const events = physics.step(this.world, held);
    for (const e of events) this.apply(e, more);
    this.clocks(more);
    return events.concat(more);
  }

  award(points, e) {
    e.points = points;
    this.score += points;
  }

  apply(e, more) {
    if (this.state !== "play") return;
    // A tilted ball scores nothing on its way down.
    if (this.tilted && e.type !== "drain" && e.type !== "stuck") return;
    const part = byName[e.type];
    if (part?.score) { part.score(this, e, more); return; }
    switch (e.type) {
      case "launch":
        if (!this.launched) { this.launched = true; this.skill.left = this.rules.skillSeconds; }
        break;
      case "flip":
        // While the ball waits on the plunger the flippers move the skill lane.
        if (!this.launched && this.skill.on) {
          const n = this.top.length, step = e.side === "left" ? n - 1 : 1;
          this.skill.lane = (this.skill.lane + step) % n;
          this.skill.turn = Infinity;
        }
        break;
      case "drain": this.drain(e, more); break;
      case "stuck": this.stuck(e); break;
    }
  }

  jackpotShot(more) {
    const j = { type: "jackpot" };
    this.award(this.jackpot, j);
    more.push(j);
    this.jackpot += this.rules.jackpotStep;
  }

  startMultiball(more) {
    this.multiball = true;
    this.lockLit = false;
    this.locks = 0;
    this.toLaunch = this.rules.locks;
    this.launchWait = 0;
    this.save = { armed: this.rules.multiballSave > 0, left: this.rules.multiballSave, multiball: true };
    more.push({ type: "multiball", balls: this.rules.locks + 1 });
  }

  // The rule of the mode in turn (or running).
  modeRule() {
    const m = this.mode;
    return m && (m.wizard ? this.rules.wizard : this.rules.modes[m.at]);
  }

  // What the running mode asks to be hit, or null; and whether a mode waits to be started.
  modeGoal() { return this.mode?.state === "running" ? this.modeRule().goal : null; }
  modeReady() { return this.mode?.state === "ready"; }

  startMode(more) {
    const m = this.mode;
    if (!m || m.state !== "ready" || this.tilted) return;
    m.wizard = this.wizardLit;
    this.wizardLit = false;
    const rule = this.modeRule();
    Object.assign(m, { state: "running", left: rule.seconds, got: 0 });
    more.push({ type: m.wizard ? "wizard" : "mode", name: rule.name });
  }

  // A shot that counts towards the running mode.
  goal(kind, more) {
    const m = this.mode;
    if (!m || m.state !== "running" || this.modeRule().goal !== kind) return;
    if (++m.got >= this.modeRule().count) this.endMode(true, more);
  }

  // The running mode ends, completed or not (`more` null: quietly, as the ball drains or tilts);
  // the next start takes the next mode not yet completed. Completing them all lights the wizard
  // mode, and the wizard mode, however it ends, begins the round of modes again.
  endMode(completed, more) {
    const m = this.mode, rule = this.modeRule(), rules = this.rules;
    m.state = "ready";
    if (completed) {
      const done = { type: m.wizard ? "wizardDone" : "modeDone", name: rule.name };
      this.award(rule.award, done);
      more.push(done);
    } else more?.push({ type: "modeOver", name: rule.name });
    if (m.wizard) {
      m.wizard = false;
      this.modesDone.fill(false);
      return;
    }
    if (completed) {
      this.modesDone[m.at] = true;
      if (this.lockSaucer >= 0 && !this.lockLit && !this.multiball) { this.lockLit = true; more.push({ type: "lockLit" }); }
    }
    const n = rules.modes.length, open = [...Array(n).keys()].map(i => (m.at + 1 + i) % n).filter(i => !this.modesDone[i]);
    m.at = open[0] ?? (m.at + 1) % n;
    if (open.length) return;
    this.modesDone.fill(false);
    if (!rules.wizard) return;
    this.wizardLit = true;
    more.push({ type: "wizardLit", name: rules.wizard.name });
  }

  skillOff() { if (this.launched) this.skill.on = false; }

  shove(direction, more) {
    const [dx, dy] = NUDGES[direction];
    if (!this.tilted) physics.nudge(this.world, dx, dy);
    more.push({ type: "nudge", direction });
    // A shove sets the bob swinging as fast as makes one nudge's swing about 1.
    this.bob.v += (dx < 0 ? -1 : 1) * 2 * Math.PI * BOB_FREQ;
  }

  // The tilt bob swings on; past the warning it warns (once a swing), past the ring it tilts,
  // as does a warning more than the rules allow.
  swingBob(more) {
    const b = this.bob, k = 2 * Math.PI * BOB_FREQ;
    b.v -= (k * k * b.x + 2 * BOB_DAMP * b.v) * TICK;
    b.x += b.v * TICK;
    const swing = Math.abs(b.x), warnAt = this.shakeLimit;
    if (swing < warnAt / 2) b.over = false;
    if (this.tilted || (swing < warnAt * TILT_RING && (b.over || swing < warnAt))) return;
    if (swing < warnAt * TILT_RING && ++this.warnings <= this.rules.tiltWarnings) {
      b.over = true;
      more.push({ type: "warning", count: this.warnings, of: this.rules.tiltWarnings });
      return;
    }
    // A tilt: the flippers go dead and this ball's bonus is lost; the ball drains on its own.
    this.tilted = true;
    this.kickbacksKept = this.world.kickbacks.map(k => k.lit);
    for (const k of this.world.kickbacks) k.lit = false;
    if (this.mode?.state === "running") this.endMode(false, null);
    more.push({ type: "tilt" });
  }

  // The timers of one tick: ball save, skill shot, combos, the mode and the multiball launches.
  clocks(more) {
    this.swingBob(more);
    if (this.launched && this.save.left > 0) this.save.left -= TICK;
    if (this.combo.left > 0 && (this.combo.left -= TICK) <= 0) this.combo.count = 0;
    const s = this.skill;
    if (s.on && !this.launched && (s.turn -= TICK) <= 0) {
      s.turn = SKILL_TURN;
      s.lane = (s.lane + 1) % this.top.length;
    }
    if (s.on && this.launched && (s.left -= TICK) <= 0) s.on = false;
    const m = this.mode;
    if (m?.state === "running" && (m.left -= TICK) <= 0) this.endMode(false, more);
    if (this.toLaunch > 0 && (this.launchWait -= TICK) <= 0) {
      this.toLaunch--;
      this.launchWait = LAUNCH_GAP;
      physics.addBall(this.world, true);
    }
  }

  drain(e, more) {
    const w = this.world, live = w.balls.filter(b => b.live).length + this.toLaunch;
    if (this.save.armed && this.save.left > 0 && !this.tilted) {
      // Saved: the ball comes back; a single ball's save is spent by it.
      if (!this.save.multiball) this.save.armed = false;
      if (live > 0) {
        physics.remove(w, e.ball);
        physics.addBall(w, true);
      } else {
        physics.serve(w);
        this.launched = false;
        this.save.left = this.rules.ballSave;
      }
      more.push({ type: "saved" });
      return;
    }
    if (live > 0) {
      physics.remove(w, e.ball);
      if (live === 1 && this.multiball) {
        this.multiball = false;
        more.push({ type: "single" });
      }
      return;
    }
    // The last ball is gone: the bonus is counted, unless the ball was tilted.
    this.multiball = false;
    if (this.mode?.state === "running") this.endMode(false, null);
    this.state = "bonus";
    const bonus = this.tilted ? 0 : this.bonus;
    this.counting = { bonus, multiplier: this.multiplier, shown: 0, left: bonus ? COUNT_RATE + 0.6 : 0.3 };
    more.push({ type: "bonus", bonus, multiplier: this.multiplier });
  }

  stuck(e) {
    const w = this.world;
    if (w.balls.filter(b => b.live).length) {
      physics.remove(w, e.ball);
      physics.addBall(w, true);
    } else {
      physics.serve(w);  // a ball that can no longer move is served again, not lost
      this.launched = false;
    }
  }

  countBonus() {
    const c = this.counting;
    c.left -= TICK;
    c.shown = Math.min(c.bonus, c.shown + c.bonus * TICK / COUNT_RATE);
    if (c.left > 0) return [];
    const points = c.bonus * c.multiplier, done = { type: "bonusDone", points };
    this.score += points;
    this.counting = null;
    this.state = "drained";
    this.wait = DRAIN_PAUSE;
    if (this.kickbacksKept) this.world.kickbacks.forEach((k, i) => { k.lit = this.kickbacksKept[i]; });
    return [done];
  }

  nextBall() {
    this.wait -= TICK;
    if (this.wait > 0) return [];
    if (this.extra > 0) {
      this.extra--;
      this.state = "play";
      this.startBall();
      return [{ type: "ball", ball: this.ball, again: true }];
    }
    if (this.ball >= this.balls) {
      this.state = "over";
      return [{ type: "over", score: this.score }];
    }
    this.ball++;
    this.state = "play";
    this.startBall();
    return [{ type: "ball", ball: this.ball }];
  }

  // What the player is asked to do next, in a few words.
  prompt() {
    const r = this.rules, m = this.mode;
    const saucerName = i => t(this.table.saucers[i]?.kind ?? "saucer");
    if (this.tilted) return t("Tilt: this ball's bonus is lost");
    if (this.state !== "play") return "";
    if (!this.launched && this.skill.on) return t("Skill shot: the flashing lane scores {points}; the flippers move it", { points: num(r.skillShot) });
    const mode = this.modeRule();
    if (m?.state === "running") {
      const left = mode.count - m.got, [one, many] = NOUNS[mode.goal];
      return t("{mode}: {left} more {things} in {seconds} s for {award}", { mode: mode.name, left: num(left), things: tn(left, one, many),
                                                                            seconds: Math.ceil(m.left), award: num(mode.award) });
    }
    if (this.multiball)
      return this.table.paths.length ? t("Multiball! Jackpot {points}: shoot a ramp or orbit", { points: num(this.jackpot) })
                                     : t("Multiball! Jackpot {points}: shoot the {saucer}", { points: num(this.jackpot), saucer: saucerName(this.lockSaucer) });
    if (this.extraLit) return t("Extra ball lit: shoot a saucer or scoop");
    if (this.lockLit) return t("Lock lit: shoot the {saucer} ({locks} of {of}) for multiball", { saucer: saucerName(this.lockSaucer), locks: this.locks, of: r.locks });
    if (m?.state === "ready") {
      const next = this.wizardLit ? t("the wizard mode, {name}", r.wizard) : mode.name;
      return this.modeSaucer >= 0 ? t("Shoot the {saucer} to start {next}", { saucer: saucerName(this.modeSaucer), next })
                                  : t("Complete a bank to start {next}", { next });
    }
    const group = this.top.filter(i => !this.lit[i]);
    if (group.length && this.multiplier < r.maxMultiplier)
      return tn(group.length, "Light {n} lane for ×{times}", "Light {n} lanes for ×{times}", { times: this.multiplier + 1 });
    return "";
  }
}

Object.assign(Game, { NOUNS });
export { Game };
