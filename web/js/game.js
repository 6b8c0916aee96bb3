"use strict";
// The rules of a game: balls, score, the lane multiplier and target banks. A game is driven one
// physics tick at a time and reports what happened, so the page can make sounds and rumble.
(function (TW) {
  const { physics } = TW;
  const DRAIN_PAUSE = 1.5;  // seconds between a drained ball and the next
  const MAX_MULTIPLIER = 5;
  const BANK_BONUS = 1000;

  class Game {
    constructor(table) {
      this.table = table;
      this.world = physics.world(table);
      this.score = 0;
      this.ball = 1;
      this.multiplier = 1;
      this.state = "play";  // "play", "drained" (waiting for the next ball) or "over"
      this.wait = 0;
      this.lit = table.lanes.map(() => false);
      this.hit = table.targets.map(() => false);
      this.ticks = 0;
      physics.serve(this.world);
    }

    get over() { return this.state === "over"; }

    // Advances one tick with the input { left, right, pull }; returns the tick's events, each
    // scoring event carrying the points it gave.
    tick(input) {
      this.ticks++;
      if (this.state === "over") return [];
      if (this.state === "drained") {
        this.wait -= physics.TICK;
        if (this.wait > 0) return [];
        if (this.ball >= this.table.balls) {
          this.state = "over";
          return [{ type: "over", score: this.score }];
        }
        this.ball++;
        this.state = "play";
        physics.serve(this.world);
        return [{ type: "ball", ball: this.ball }];
      }
      const events = physics.step(this.world, input);
      const more = [];
      for (const e of events) this.apply(e, more);
      return events.concat(more);
    }

    award(points, e) {
      e.points = points * this.multiplier;
      this.score += e.points;
    }

    apply(e, more) {
      const t = this.table;
      switch (e.type) {
        case "bumper": this.award(t.bumpers[e.index].score, e); break;
        case "sling": this.award(t.slings[e.index].score, e); break;
        case "target": this.target(e, more); break;
        case "lane": this.lane(e, more); break;
        case "drain":
          this.state = "drained";
          this.wait = DRAIN_PAUSE;
          this.multiplier = 1;
          break;
        case "stuck":  // a ball that can no longer move is served again, not lost
          physics.serve(this.world);
          break;
      }
    }

    target(e, more) {
      const t = this.table, target = t.targets[e.index];
      this.award(target.score, e);
      this.hit[e.index] = true;
      if (!target.bank) return;
      const bank = t.targets.map((x, i) => i).filter(i => t.targets[i].bank === target.bank);
      if (!bank.every(i => this.hit[i])) return;
      const bonus = { type: "bank", bank: target.bank };
      this.award(BANK_BONUS * bank.length, bonus);
      more.push(bonus);
      for (const i of bank) this.hit[i] = false;
      physics.raise(this.world, bank);
    }

    lane(e, more) {
      const t = this.table, lane = t.lanes[e.index];
      this.award(lane.score, e);
      if (!lane.group) return;
      this.lit[e.index] = true;
      const group = t.lanes.map((x, i) => i).filter(i => t.lanes[i].group === lane.group);
      if (!group.every(i => this.lit[i])) return;
      for (const i of group) this.lit[i] = false;
      if (this.multiplier < MAX_MULTIPLIER) this.multiplier++;
      more.push({ type: "multiplier", multiplier: this.multiplier });
    }
  }

  TW.Game = Game;
})(globalThis.TW ||= {});
