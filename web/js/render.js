"use strict";
// Draws a game on a canvas that fills its box, at the display's pixel density, with the table
// scaled to fit and the moving parts placed between the last two ticks.
(function (TW) {
  const FLASH = 0.18;  // seconds a struck bumper, slingshot or target stays lit

  class Renderer {
    constructor(canvas) {
      this.canvas = canvas;
      this.ctx = canvas.getContext("2d");
      this.flashes = new Map();
      this.view = { scale: 1, x: 0, y: 0, ratio: 1 };
    }

    // Matches the canvas to its box on screen; returns the view used for drawing. The table is
    // centred, or moved right of the first `left` CSS pixels (the score panel) when they meet.
    fit(table, left = 0) {
      const c = this.canvas, ratio = window.devicePixelRatio || 1;
      const w = Math.max(1, Math.round(c.clientWidth * ratio)), h = Math.max(1, Math.round(c.clientHeight * ratio));
      if (c.width !== w || c.height !== h) { c.width = w; c.height = h; }
      const [tw, th] = table.size, margin = 12 * ratio, inset = left * ratio;
      let scale = Math.min((w - 2 * margin) / tw, (h - 2 * margin) / th), x = (w - tw * scale) / 2;
      if (x < inset + margin && w - inset > w / 2) {
        scale = Math.min((w - inset - 2 * margin) / tw, (h - 2 * margin) / th);
        x = inset + (w - inset - tw * scale) / 2;
      }
      this.view = { scale, x, y: (h - th * scale) / 2, ratio };
      return this.view;
    }

    // A table point in CSS pixels of the canvas.
    toScreen(x, y) {
      const v = this.view;
      return [(v.x + x * v.scale) / v.ratio, (v.y + y * v.scale) / v.ratio];
    }

    flash(kind, index) { this.flashes.set(`${kind}${index}`, FLASH); }

    lit(kind, index) { return (this.flashes.get(`${kind}${index}`) ?? 0) > 0; }

    // prev holds the ball and flipper angles of the tick before, alpha how far past it to draw.
    draw(game, prev, alpha, dt, left) {
      for (const [k, t] of this.flashes) if (t - dt <= 0) this.flashes.delete(k); else this.flashes.set(k, t - dt);
      const t = game.table, w = game.world, col = t.colors, ctx = this.ctx;
      const v = this.fit(t, left);
      ctx.setTransform(1, 0, 0, 1, 0, 0);
      ctx.fillStyle = col.background;
      ctx.fillRect(0, 0, this.canvas.width, this.canvas.height);
      ctx.setTransform(v.scale, 0, 0, v.scale, v.x, v.y);
      ctx.lineCap = ctx.lineJoin = "round";

      ctx.fillStyle = col.playfield;
      ctx.beginPath();
      ctx.roundRect(0, 0, t.size[0], t.size[1], 24);
      ctx.fill();

      const blink = Math.floor(w.time * 4) % 2 === 0;
      this.paths(t, "orbit");
      t.lanes.forEach((l, i) => {
        ctx.beginPath();
        ctx.arc(l.at[0], l.at[1], l.radius, 0, 2 * Math.PI);
        ctx.lineWidth = 2.5;
        ctx.strokeStyle = col.lanes;
        ctx.stroke();
        const skill = game.skill?.on && game.top[game.skill.lane] === i && blink;
        if (game.lit[i] || skill || this.lit("lane", i)) { ctx.fillStyle = col.lanes; ctx.fill(); }
      });
      this.saucers(t);
      this.kickbacks(t, w);
      this.lights(t, game, blink);

      for (const wall of t.walls) {
        ctx.beginPath();
        wall.points.forEach(([x, y], k) => (k ? ctx.lineTo(x, y) : ctx.moveTo(x, y)));
        ctx.lineWidth = Math.max(2, wall.thickness);
        ctx.strokeStyle = col.walls;
        ctx.stroke();
      }
      ctx.setLineDash([6, 6]);
      for (const g of t.gates) this.line(g.from, g.to, 2, col.walls);
      ctx.setLineDash([]);

      t.slings.forEach((s, i) => {
        const [p, q, o] = s.points, on = this.lit("sling", i);
        ctx.beginPath();
        ctx.moveTo(...p); ctx.lineTo(...q); ctx.lineTo(...o); ctx.closePath();
        ctx.globalAlpha = on ? 0.9 : 0.35;
        ctx.fillStyle = col.slings;
        ctx.fill();
        ctx.globalAlpha = 1;
        ctx.lineWidth = 3;
        ctx.strokeStyle = col.walls;
        ctx.stroke();
        this.line(p, q, on ? 7 : 5, col.slings);
      });

      w.segs.forEach(s => {
        if (s.kind !== "target") return;
        const target = t.targets[s.index], on = this.lit("target", s.index) || (target.kind === "stand" && game.hit[s.index]);
        if (!s.on) {
          ctx.globalAlpha = 0.25;
          this.line(target.from, target.to, 3, col.targets);
          ctx.globalAlpha = 1;
        } else {
          this.line(target.from, target.to, on ? 9 : 6, on ? "#ffffff" : col.targets);
        }
      });

      for (const p of t.posts) this.disc(p.at[0], p.at[1], p.radius, col.posts);
      t.bumpers.forEach((b, i) => {
        const on = this.lit("bumper", i);
        this.disc(b.at[0], b.at[1], b.radius + (on ? 3 : 0), col.bumpers);
        this.disc(b.at[0], b.at[1], b.radius * 0.62, on ? "#ffffff" : col.playfield);
        this.disc(b.at[0], b.at[1], b.radius * 0.3, col.bumpers);
      });

      const pl = w.plunger, headY = pl.top + pl.pull * pl.stroke;
      ctx.fillStyle = col.flippers;
      ctx.fillRect(pl.x - pl.width / 2 + 3, headY - 2, pl.width - 6, 6);
      ctx.fillRect(pl.x - 4, headY, 8, Math.max(0, t.size[1] - headY));

      this.spinners(t, w);
      const mix = (a, b) => (prev ? a + (b - a) * alpha : b);
      w.flippers.forEach((f, i) => this.flipper(f, mix(prev?.angles[i], f.angle), col.flippers));

      // Balls stay inside the cabinet's outline; those riding a ramp are drawn above it.
      ctx.save();
      ctx.beginPath();
      ctx.roundRect(0, 0, t.size[0], t.size[1], 24);
      ctx.clip();
      const shown = w.balls.filter(b => b.live || game.state !== "play");
      for (const b of shown) if (!this.onRamp(t, b)) this.ball(w, b, prev, alpha, 1);
      this.paths(t, "ramp");
      for (const b of shown) if (this.onRamp(t, b)) this.ball(w, b, prev, alpha, 1.18);
      ctx.restore();
    }

    onRamp(t, b) { return !!b.path && t.paths[b.path.index].kind === "ramp"; }

    ball(w, b, prev, alpha, grow) {
      const before = prev?.balls?.find(p => p.b === b);
      const x = before ? before.x + (b.x - before.x) * alpha : b.x, y = before ? before.y + (b.y - before.y) * alpha : b.y;
      const r = w.r * grow, g = this.ctx.createRadialGradient(x - r * 0.35, y - r * 0.35, r * 0.1, x, y, r);
      g.addColorStop(0, "#ffffff");
      g.addColorStop(0.5, w.table.colors.ball);
      g.addColorStop(1, "#5a6070");
      this.disc(x, y, r, g);
    }

    // Ramps and orbits: a lane as wide as a ball along the path, its rails, and an arrow at the mouth.
    paths(t, kind) {
      const ctx = this.ctx, col = t.colors;
      t.paths.forEach((p, i) => {
        if (p.kind !== kind) return;
        const mid = [(p.mouth[0][0] + p.mouth[1][0]) / 2, (p.mouth[0][1] + p.mouth[1][1]) / 2], line = [mid, ...p.points];
        const trace = () => { ctx.beginPath(); line.forEach(([x, y], k) => (k ? ctx.lineTo(x, y) : ctx.moveTo(x, y))); };
        const width = 2 * t.ball.radius + 10;
        trace();
        ctx.globalAlpha = kind === "ramp" ? 0.45 : 0.22;
        ctx.lineWidth = width;
        ctx.strokeStyle = col.ramps;
        ctx.stroke();
        ctx.globalAlpha = 1;
        trace();
        ctx.lineWidth = width - 5;
        ctx.strokeStyle = this.lit("path", i) ? "#ffffff" : col.playfield;
        ctx.globalAlpha = kind === "ramp" ? 0.55 : 0.8;
        ctx.stroke();
        ctx.globalAlpha = 1;
        this.line(p.mouth[0], p.mouth[1], 4, col.ramps);
      });
    }

    saucers(t) {
      const ctx = this.ctx;
      t.saucers.forEach((s, i) => {
        this.disc(s.at[0], s.at[1], s.radius + 4, t.colors.walls);
        this.disc(s.at[0], s.at[1], s.radius, "#05060c");
        if (s.kind === "scoop") {
          const a = s.angle * Math.PI / 180;
          this.line(s.at, [s.at[0] + Math.cos(a) * (s.radius + 10), s.at[1] + Math.sin(a) * (s.radius + 10)], 4, t.colors.walls);
        }
        if (this.lit("saucer", i)) {
          ctx.globalAlpha = 0.5;
          this.disc(s.at[0], s.at[1], s.radius, "#ffffff");
          ctx.globalAlpha = 1;
        }
      });
    }

    kickbacks(t, w) {
      t.kickbacks.forEach((k, i) => {
        const on = w.kickbacks[i].lit, a = k.angle * Math.PI / 180;
        const [x, y] = k.at, back = [x - Math.cos(a) * k.radius, y - Math.sin(a) * k.radius];
        this.line(back, [x - Math.cos(a) * k.radius * 0.2, y - Math.sin(a) * k.radius * 0.2], 8, on ? t.colors.flippers : t.colors.walls);
      });
    }

    spinners(t, w) {
      const ctx = this.ctx;
      t.spinners.forEach((s, i) => {
        const o = w.spinners[i], open = Math.abs(Math.cos(o.angle));
        this.line(s.from, s.to, 2 + 7 * open, t.colors.targets);
        ctx.globalAlpha = 0.6;
        this.disc(s.from[0], s.from[1], 4, t.colors.walls);
        this.disc(s.to[0], s.to[1], 4, t.colors.walls);
        ctx.globalAlpha = 1;
      });
    }

    // Lights tied to the rules: filled while their rule is on, the ball save flashing near its end.
    lights(t, game, blink) {
      const ctx = this.ctx;
      for (const l of t.lights) {
        let on = game.on?.(l.rule) ?? false;
        if (on && l.rule === "ballSave" && game.save.left < 2 && !blink) on = false;
        ctx.beginPath();
        ctx.arc(l.at[0], l.at[1], l.radius, 0, 2 * Math.PI);
        ctx.fillStyle = on ? t.colors.lights : "rgba(255,255,255,0.08)";
        ctx.fill();
        ctx.lineWidth = 1.5;
        ctx.strokeStyle = t.colors.lights;
        ctx.stroke();
        if (!l.label) continue;
        ctx.font = "600 11px system-ui, sans-serif";
        ctx.textAlign = "center";
        ctx.fillStyle = on ? "#ffffff" : "rgba(255,255,255,0.45)";
        ctx.fillText(l.label, l.at[0], l.at[1] + l.radius + 12);
      }
    }

    line(a, b, width, style) {
      const ctx = this.ctx;
      ctx.beginPath();
      ctx.moveTo(a[0], a[1]);
      ctx.lineTo(b[0], b[1]);
      ctx.lineWidth = width;
      ctx.strokeStyle = style;
      ctx.stroke();
    }

    disc(x, y, r, style) {
      const ctx = this.ctx;
      ctx.beginPath();
      ctx.arc(x, y, r, 0, 2 * Math.PI);
      ctx.fillStyle = style;
      ctx.fill();
    }

    // The hull of the pivot and tip circles, drawn in the flipper's own frame.
    flipper(f, angle, style) {
      const ctx = this.ctx, b = (f.base - f.tip) / f.len, a = Math.sqrt(1 - b * b);
      ctx.save();
      ctx.translate(f.px, f.py);
      ctx.rotate(angle);
      ctx.beginPath();
      ctx.moveTo(b * f.base, a * f.base);
      ctx.lineTo(f.len + b * f.tip, a * f.tip);
      ctx.arc(f.len, 0, f.tip, Math.atan2(a, b), Math.atan2(-a, b), true);
      ctx.lineTo(b * f.base, -a * f.base);
      ctx.arc(0, 0, f.base, Math.atan2(-a, b), Math.atan2(a, b), true);
      ctx.closePath();
      ctx.fillStyle = style;
      ctx.fill();
      ctx.fillStyle = "rgba(0,0,0,0.35)";
      ctx.beginPath();
      ctx.arc(0, 0, f.base * 0.35, 0, 2 * Math.PI);
      ctx.fill();
      ctx.restore();
    }
  }

  TW.Renderer = Renderer;
})(globalThis.TW ||= {});
