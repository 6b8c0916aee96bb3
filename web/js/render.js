"use strict";
// Draws a game on a canvas that fills its box, at the display's pixel density, with the table
// scaled to fit and the moving parts placed between the last two ticks. A frame draws again only
// what changed since the one before.
(function (TW) {
  const FLASH = 0.18;  // seconds a struck bumper, slingshot or target stays lit

  const meets = (a, b) => a[0] < b[2] && b[0] < a[2] && a[1] < b[3] && b[1] < a[3];
  const around = (points, pad) => {
    const xs = points.map(p => p[0]), ys = points.map(p => p[1]);
    return [Math.min(...xs) - pad, Math.min(...ys) - pad, Math.max(...xs) + pad, Math.max(...ys) + pad];
  };

  class Renderer {
    constructor(canvas) {
      this.canvas = canvas;
      this.ctx = canvas.getContext("2d");
      this.flashes = new Map();
      this.view = { scale: 1, x: 0, y: 0, ratio: 1 };
      this.place = null;
      this.layer = null;   // the parts that never move, drawn once
      this.layout = "";    // the canvas size and table placement the layer was drawn for
      this.game = null;    // the game the canvas shows
      this.drawn = new Map();  // id of each part on the canvas: its key and device box
      this.balls = new WeakMap();  // ball: its number, for the ids of its parts
      this.ballCount = 0;
    }

    // Matches the canvas to its box on screen; returns the view used for drawing, the table where
    // the window's layout puts it (`place` keeps that layout in CSS pixels).
    fit(table) {
      const c = this.canvas, ratio = window.devicePixelRatio || 1;
      const w = Math.max(1, Math.round(c.clientWidth * ratio)), h = Math.max(1, Math.round(c.clientHeight * ratio));
      if (c.width !== w || c.height !== h) { c.width = w; c.height = h; }
      this.place = TW.layout(w / ratio, h / ratio, table.size);
      const t = this.place.table;
      this.view = { scale: t.scale * ratio, x: t.x * ratio, y: t.y * ratio, ratio };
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
    // What never moves is drawn once into a layer of its own; a frame copies back from it only
    // the boxes of the parts that changed, and draws those parts again there.
    draw(game, prev, alpha, dt) {
      for (const [k, t] of this.flashes) if (t - dt <= 0) this.flashes.delete(k); else this.flashes.set(k, t - dt);
      const t = game.table, c = this.canvas, v = this.fit(t), ctx = this.ctx;
      const layout = `${c.width}x${c.height} ${v.scale} ${v.x} ${v.y}`;
      const full = this.layout !== layout || this.game !== game;
      if (full) {
        this.layout = layout;
        this.game = game;
        this.paintLayer(t, v);
      }
      const parts = this.parts(game, prev, alpha), dirty = full ? [[0, 0, c.width, c.height]] : [];
      for (const p of parts) {
        p.box = this.deviceBox(p.box);
        const was = this.drawn.get(p.id);
        if (full || was?.key === p.key) continue;
        if (was) dirty.push(was.box);
        dirty.push(p.box);
      }
      const now = new Map(parts.map(p => [p.id, p]));
      if (!full) for (const [id, was] of this.drawn) if (!now.has(id)) dirty.push(was.box);
      this.drawn = now;
      if (!dirty.length) return;

      ctx.setTransform(1, 0, 0, 1, 0, 0);
      ctx.save();
      ctx.beginPath();
      for (const [x0, y0, x1, y1] of dirty) {
        ctx.drawImage(this.layer, x0, y0, x1 - x0, y1 - y0, x0, y0, x1 - x0, y1 - y0);
        ctx.rect(x0, y0, x1 - x0, y1 - y0);
      }
      ctx.clip();
      ctx.setTransform(v.scale, 0, 0, v.scale, v.x, v.y);
      ctx.lineCap = ctx.lineJoin = "round";
      for (const p of parts) if (dirty.some(d => meets(d, p.box))) p.paint();
      ctx.restore();
    }

    // Background, playfield, walls and gates, at the canvas's size.
    paintLayer(t, v) {
      const layer = (this.layer ||= document.createElement("canvas")), col = t.colors;
      if (layer.width !== this.canvas.width) layer.width = this.canvas.width;
      if (layer.height !== this.canvas.height) layer.height = this.canvas.height;
      const ctx = layer.getContext("2d"), real = this.ctx;
      this.ctx = ctx;
      ctx.setTransform(1, 0, 0, 1, 0, 0);
      ctx.fillStyle = col.background;
      ctx.fillRect(0, 0, layer.width, layer.height);
      ctx.setTransform(v.scale, 0, 0, v.scale, v.x, v.y);
      ctx.lineCap = ctx.lineJoin = "round";
      ctx.fillStyle = col.playfield;
      ctx.beginPath();
      ctx.roundRect(0, 0, t.size[0], t.size[1], 24);
      ctx.fill();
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
      this.ctx = real;
    }

    // Everything drawn over the layer, bottom first: an id, what it looks like now (key), the
    // box it covers in table units, and how to draw it.
    parts(game, prev, alpha) {
      const t = game.table, w = game.world, col = t.colors, out = [];
      const part = (id, key, box, paint) => out.push({ id, key, box, paint });
      const blink = Math.floor(w.time * 4) % 2 === 0;

      const path = kind => t.paths.forEach((p, i) => {
        if (p.kind !== kind) return;
        const on = this.lit("path", i);
        part(`path${i}`, on, around([...p.mouth, ...p.points], t.ball.radius + 7), () => this.paths(t, kind, i));
      });
      path("orbit");

      t.lanes.forEach((l, i) => {
        const skill = game.skill?.on && game.top[game.skill.lane] === i && blink;
        const on = !!game.lit[i] || !!skill || this.lit("lane", i);
        part(`lane${i}`, on, around([l.at], l.radius + 2), () => {
          const ctx = this.ctx;
          ctx.beginPath();
          ctx.arc(l.at[0], l.at[1], l.radius, 0, 2 * Math.PI);
          ctx.lineWidth = 2.5;
          ctx.strokeStyle = col.lanes;
          ctx.stroke();
          if (on) { ctx.fillStyle = col.lanes; ctx.fill(); }
        });
      });

      t.saucers.forEach((s, i) =>
        part(`saucer${i}`, this.lit("saucer", i), around([s.at], s.radius + 13), () => this.saucers(t, i)));
      t.kickbacks.forEach((k, i) =>
        part(`kickback${i}`, w.kickbacks[i].lit, around([k.at], k.radius + 5), () => this.kickbacks(t, w, i)));
      t.lights.forEach((l, i) => {
        const half = Math.max(l.radius, (l.label?.length ?? 0) * 4.5) + 2;
        part(`light${i}`, this.lightOn(l, game, blink), [l.at[0] - half, l.at[1] - l.radius - 2, l.at[0] + half, l.at[1] + l.radius + 17],
             () => this.lights(t, game, blink, i));
      });

      t.slings.forEach((s, i) => {
        const [p, q, o] = s.points, on = this.lit("sling", i);
        part(`sling${i}`, on, around(s.points, 4), () => {
          const ctx = this.ctx;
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
      });

      w.segs.forEach(s => {
        if (s.kind !== "target") return;
        const target = t.targets[s.index], on = this.lit("target", s.index) || (target.kind === "stand" && !!game.hit[s.index]);
        part(`target${s.index}`, `${s.on} ${on}`, around([target.from, target.to], 5), () => {
          if (!s.on) {
            this.ctx.globalAlpha = 0.25;
            this.line(target.from, target.to, 3, col.targets);
            this.ctx.globalAlpha = 1;
          } else {
            this.line(target.from, target.to, on ? 9 : 6, on ? "#ffffff" : col.targets);
          }
        });
      });

      t.posts.forEach((p, i) => part(`post${i}`, 0, around([p.at], p.radius + 1), () => this.disc(p.at[0], p.at[1], p.radius, col.posts)));
      t.bumpers.forEach((b, i) => {
        const on = this.lit("bumper", i);
        part(`bumper${i}`, on, around([b.at], b.radius + 4), () => {
          this.disc(b.at[0], b.at[1], b.radius + (on ? 3 : 0), col.bumpers);
          this.disc(b.at[0], b.at[1], b.radius * 0.62, on ? "#ffffff" : col.playfield);
          this.disc(b.at[0], b.at[1], b.radius * 0.3, col.bumpers);
        });
      });

      const pl = w.plunger, headY = pl.top + pl.pull * pl.stroke;
      part("plunger", headY, [pl.x - pl.width / 2, headY - 3, pl.x + pl.width / 2, t.size[1] + 1], () => {
        const ctx = this.ctx;
        ctx.fillStyle = col.flippers;
        ctx.fillRect(pl.x - pl.width / 2 + 3, headY - 2, pl.width - 6, 6);
        ctx.fillRect(pl.x - 4, headY, 8, Math.max(0, t.size[1] - headY));
      });

      t.spinners.forEach((s, i) =>
        part(`spinner${i}`, this.open(w, i), around([s.from, s.to], 6), () => this.spinners(t, w, i)));

      const mix = (a, b) => (prev ? a + (b - a) * alpha : b);
      w.flippers.forEach((f, i) => {
        const angle = mix(prev?.angles[i], f.angle), tip = [f.px + Math.cos(angle) * f.len, f.py + Math.sin(angle) * f.len];
        part(`flipper${i}`, angle, around([[f.px, f.py], tip], Math.max(f.base, f.tip) + 1), () => this.flipper(f, angle, col.flippers));
      });

      // Balls stay inside the cabinet's outline; those riding a ramp are drawn above it.
      const shown = w.balls.filter(b => b.live || game.state !== "play");
      const ball = (b, grow) => {
        const before = prev?.balls?.find(p => p.b === b);
        const x = before ? before.x + (b.x - before.x) * alpha : b.x, y = before ? before.y + (b.y - before.y) * alpha : b.y;
        part(`ball${this.ballId(b)}`, `${x} ${y} ${grow}`, around([[x, y]], w.r * grow + 1), () => {
          this.ctx.save();
          this.ctx.beginPath();
          this.ctx.roundRect(0, 0, t.size[0], t.size[1], 24);
          this.ctx.clip();
          this.ball(w, x, y, grow);
          this.ctx.restore();
        });
      };
      for (const b of shown) if (!this.onRamp(t, b)) ball(b, 1);
      path("ramp");
      for (const b of shown) if (this.onRamp(t, b)) ball(b, 1.18);
      return out;
    }

    // A name for each ball that lasts as long as the ball.
    ballId(b) {
      if (!this.balls.has(b)) this.balls.set(b, this.ballCount++);
      return this.balls.get(b);
    }

    // A box in table units as whole device pixels on the canvas, with a pixel to spare for
    // antialiasing.
    deviceBox([x0, y0, x1, y1]) {
      const v = this.view, c = this.canvas;
      return [Math.max(0, Math.floor(v.x + x0 * v.scale) - 1), Math.max(0, Math.floor(v.y + y0 * v.scale) - 1),
              Math.min(c.width, Math.ceil(v.x + x1 * v.scale) + 1), Math.min(c.height, Math.ceil(v.y + y1 * v.scale) + 1)];
    }

    onRamp(t, b) { return !!b.path && t.paths[b.path.index].kind === "ramp"; }

    ball(w, x, y, grow) {
      const r = w.r * grow, g = this.ctx.createRadialGradient(x - r * 0.35, y - r * 0.35, r * 0.1, x, y, r);
      g.addColorStop(0, "#ffffff");
      g.addColorStop(0.5, w.table.colors.ball);
      g.addColorStop(1, "#5a6070");
      this.disc(x, y, r, g);
    }

    // Ramps and orbits: a lane as wide as a ball along the path, its rails, and an arrow at the mouth.
    paths(t, kind, only) {
      const ctx = this.ctx, col = t.colors;
      t.paths.forEach((p, i) => {
        if (p.kind !== kind || (only !== undefined && i !== only)) return;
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

    saucers(t, only) {
      const ctx = this.ctx;
      t.saucers.forEach((s, i) => {
        if (only !== undefined && i !== only) return;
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

    kickbacks(t, w, only) {
      t.kickbacks.forEach((k, i) => {
        if (only !== undefined && i !== only) return;
        const on = w.kickbacks[i].lit, a = k.angle * Math.PI / 180;
        const [x, y] = k.at, back = [x - Math.cos(a) * k.radius, y - Math.sin(a) * k.radius];
        this.line(back, [x - Math.cos(a) * k.radius * 0.2, y - Math.sin(a) * k.radius * 0.2], 8, on ? t.colors.flippers : t.colors.walls);
      });
    }

    // How far a spinner shows its face, in steps too small to see, so that one slowing down to
    // rest stops asking for frames long before its angle stops changing.
    open(w, i) { return Math.round(Math.abs(Math.cos(w.spinners[i].angle)) * 32) / 32; }

    spinners(t, w, only) {
      const ctx = this.ctx;
      t.spinners.forEach((s, i) => {
        if (only !== undefined && i !== only) return;
        this.line(s.from, s.to, 2 + 7 * this.open(w, i), t.colors.targets);
        ctx.globalAlpha = 0.6;
        this.disc(s.from[0], s.from[1], 4, t.colors.walls);
        this.disc(s.to[0], s.to[1], 4, t.colors.walls);
        ctx.globalAlpha = 1;
      });
    }

    // Lights tied to the rules: filled while their rule is on, the ball save flashing near its end.
    lightOn(l, game, blink) {
      const on = game.on?.(l.rule) ?? false;
      return on && !(l.rule === "ballSave" && game.save.left < 2 && !blink);
    }

    lights(t, game, blink, only) {
      const ctx = this.ctx;
      for (const [i, l] of t.lights.entries()) {
        if (only !== undefined && i !== only) continue;
        const on = this.lightOn(l, game, blink);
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
