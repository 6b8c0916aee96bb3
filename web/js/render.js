"use strict";
// Draws a game on a canvas that fills its box, at the display's pixel density, with the table
// scaled to fit and the moving parts placed between the last two ticks. A frame draws again only
// what changed since the one before.
(function (TW) {
  const FLASH = 0.18;  // seconds a struck bumper, slingshot or target stays lit

  const meets = (a, b) => a[0] < b[2] && b[0] < a[2] && a[1] < b[3] && b[1] < a[3];

  class Renderer {
    constructor(canvas) {
      this.canvas = canvas;
      this.ctx = canvas.getContext("2d");
      this.flashes = new Map();
      this.view = { scale: 1, x: 0, y: 0, ratio: 1 };
      this.layer = null;   // the parts that never move, drawn once
      this.layout = "";    // the canvas size and table placement the layer was drawn for
      this.game = null;    // the game the canvas shows
      this.drawn = new Map();  // id of each part on the canvas: its key and device box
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
    // What never moves is drawn once into a layer of its own; a frame copies back from it only
    // the boxes of the parts that changed, and draws those parts again there.
    draw(game, prev, alpha, dt, left) {
      for (const [k, t] of this.flashes) if (t - dt <= 0) this.flashes.delete(k); else this.flashes.set(k, t - dt);
      const t = game.table, c = this.canvas, v = this.fit(t, left), ctx = this.ctx;
      const layout = `${c.width}x${c.height} ${v.scale} ${v.x} ${v.y}`;
      const full = this.layout !== layout || this.game !== game;
      if (full) {
        this.layout = layout;
        this.game = game;
        this.paintLayer(t, v);
        this.drawn = new Map();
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
      for (const [id, was] of this.drawn) if (!now.has(id)) dirty.push(was.box);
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
      const around = (points, pad) => {
        const xs = points.map(p => p[0]), ys = points.map(p => p[1]);
        return [Math.min(...xs) - pad, Math.min(...ys) - pad, Math.max(...xs) + pad, Math.max(...ys) + pad];
      };

      t.lanes.forEach((l, i) => {
        const on = !!game.lit[i] || this.lit("lane", i);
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

      const mix = (a, b) => (prev ? a + (b - a) * alpha : b);
      w.flippers.forEach((f, i) => {
        const angle = mix(prev?.angles[i], f.angle), tip = [f.px + Math.cos(angle) * f.len, f.py + Math.sin(angle) * f.len];
        part(`flipper${i}`, angle, around([[f.px, f.py], tip], Math.max(f.base, f.tip) + 1), () => this.flipper(f, angle, col.flippers));
      });

      const b = w.ball;
      if (b.live || game.state === "drained") {
        const x = mix(prev?.x, b.x), y = mix(prev?.y, b.y);
        part("ball", `${x} ${y}`, around([[x, y]], w.r + 1), () => {
          const g = this.ctx.createRadialGradient(x - w.r * 0.35, y - w.r * 0.35, w.r * 0.1, x, y, w.r);
          g.addColorStop(0, "#ffffff");
          g.addColorStop(0.5, col.ball);
          g.addColorStop(1, "#5a6070");
          this.disc(x, y, w.r, g);
        });
      }
      return out;
    }

    // A box in table units as whole device pixels on the canvas, with a pixel to spare for
    // antialiasing.
    deviceBox([x0, y0, x1, y1]) {
      const v = this.view, c = this.canvas;
      return [Math.max(0, Math.floor(v.x + x0 * v.scale) - 1), Math.max(0, Math.floor(v.y + y0 * v.scale) - 1),
              Math.min(c.width, Math.ceil(v.x + x1 * v.scale) + 1), Math.min(c.height, Math.ceil(v.y + y1 * v.scale) + 1)];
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
