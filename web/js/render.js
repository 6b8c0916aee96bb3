// Draws a game on a canvas that fills its box, at the display's pixel density, with the table
// scaled to fit and the moving parts placed between the last two ticks. A frame draws again only
// what changed since the one before.
import { Lights } from "./lights.js";
import { layout } from "./layout.js";

const FLASH = 0.18;  // seconds a struck bumper, slingshot or target stays lit
const LABEL = 12.5;  // CSS pixels of an insert's label, at least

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
    this.lights = new Lights();
    this.labels = { size: 0, places: [] };
    this.shaking = 0;
  }

  // Matches the canvas to its box on screen; returns the view used for drawing, the table where
  // the window's layout puts it (`place` keeps that layout in CSS pixels).
  fit(table) {
    const c = this.canvas, ratio = window.devicePixelRatio || 1;
    const w = Math.max(1, Math.round(c.clientWidth * ratio)), h = Math.max(1, Math.round(c.clientHeight * ratio));
    if (c.width !== w || c.height !== h) { c.width = w; c.height = h; }
    this.place = layout(w / ratio, h / ratio, table.size);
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

  // How far a struck part's animation has to go, 0 to 1, in steps a frame can show.
  struck(kind, index) { return Math.ceil((this.flashes.get(`${kind}${index}`) ?? 0) / FLASH * 4) / 4; }

  // A shove of the cabinet: the canvas jolts that way and back.
  shake(direction) {
    const c = this.canvas, name = `shake-${direction}`;
    c.classList.add(name);
    clearTimeout(this.shaking);
    this.shaking = setTimeout(() => c.classList.remove(name), 160);
  }

  // prev holds the ball and flipper angles of the tick before, alpha how far past it to draw.
  // What never moves is drawn once into a layer of its own; a frame copies back from it only
  // the boxes of the parts that changed, and draws those parts again there.
  // `show` is "attract" for the demo behind the menu, whose lamps play the attract show.
  draw(game, prev, alpha, dt, show = "") {
    for (const [k, t] of this.flashes) if (t - dt <= 0) this.flashes.delete(k); else this.flashes.set(k, t - dt);
    const t = game.table, c = this.canvas, v = this.fit(t), ctx = this.ctx;
    const layout = `${c.width}x${c.height} ${v.scale} ${v.x} ${v.y}`;
    const full = this.layout !== layout || this.game !== game;
    if (this.game !== game) this.lights.reset();
    this.lights.attract = show === "attract";
    this.lights.step(dt, game.world.time);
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
    const t = game.table, w = game.world, col = t.colors, out = [], v0 = this.view;
    const part = (id, key, box, paint) => out.push({ id, key, box, paint });

    const path = kind => t.paths.forEach((p, i) => {
      if (p.kind !== kind) return;
      const on = this.lit("path", i);
      part(`path${i}`, on, around([...p.mouth, ...p.points], t.ball.radius + 7), () => this.paths(t, kind, i));
    });
    path("orbit");

    t.lanes.forEach((l, i) => {
      const on = this.lit("lane", i) ? 1 : this.lamp("lane", i, l.at, game);
      part(`lane${i}`, on, around([l.at], this.lampSize(l.radius) * 2 + 2), () => {
        const ctx = this.ctx;
        this.glow(l.at, l.radius, col.lanes, on);
        ctx.beginPath();
        ctx.arc(l.at[0], l.at[1], l.radius, 0, 2 * Math.PI);
        ctx.lineWidth = 2.5;
        ctx.strokeStyle = col.lanes;
        ctx.stroke();
      });
    });
    t.paths.forEach((p, i) => {
      const levels = [0, 1, 2].map(k => this.lamp("path", i, p.mouth[0], game, k));
      part(`arrow${i}`, levels.join(" "), around(this.arrow(p, 3), 17), () => this.arrows(p, levels, col.lights));
    });

    t.saucers.forEach((s, i) => {
      const lamp = this.lamp("saucer", i, s.at, game);
      part(`saucer${i}`, `${this.lit("saucer", i)} ${lamp}`, around([s.at], s.radius + 16), () => {
        this.ring(s.at, s.radius + 11, col.lights, lamp);
        this.saucers(t, i);
      });
    });
    t.kickbacks.forEach((k, i) =>
      part(`kickback${i}`, w.kickbacks[i].lit, around([k.at], k.radius + 5), () => this.kickbacks(t, w, i)));
    const size = Math.max(11, LABEL * v0.ratio / v0.scale);
    if (this.labels.size !== size || this.labels.table !== t)
      this.labels = { size, table: t, places: Lights.labelPlaces(t.lights.map(l => ({ ...l, radius: this.lampSize(l.radius) })), size) };
    t.lights.forEach((l, i) => {
      const r = this.lampSize(l.radius), on = this.lamp("light", i, l.at, game);
      const half = Math.max(r * 2, (l.label?.length ?? 0) * size * 0.36) + 3;
      const place = this.labels.places[i], reach = r * 2 + 2, label = r + size + 6;
      part(`light${i}`, on, [l.at[0] - half, l.at[1] - (place < 0 ? label : reach), l.at[0] + half, l.at[1] + (place > 0 ? label : reach)],
           () => this.insert(t, i, on, size, place));
    });

    t.slings.forEach((s, i) => {
      const [p, q, o] = s.points, on = this.struck("sling", i);
      part(`sling${i}`, on, around(s.points, 10), () => {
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
        // The rubber kicks out from the side a-b, away from the third corner, and springs back.
        const mid = [(p[0] + q[0]) / 2, (p[1] + q[1]) / 2], away = Math.hypot(mid[0] - o[0], mid[1] - o[1]) || 1;
        const push = 6 * on, bulge = [mid[0] + (mid[0] - o[0]) / away * push, mid[1] + (mid[1] - o[1]) / away * push];
        ctx.beginPath();
        ctx.moveTo(...p); ctx.lineTo(...bulge); ctx.lineTo(...q);
        ctx.lineWidth = on ? 7 : 5;
        ctx.strokeStyle = on ? "#ffffff" : col.slings;
        ctx.stroke();
      });
    });

    w.segs.forEach(s => {
      if (s.kind !== "target") return;
      const target = t.targets[s.index];
      const on = this.lit("target", s.index) || this.lamp("target", s.index, target.from, game) > 0.5;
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
      const on = this.struck("bumper", i);
      part(`bumper${i}`, on, around([b.at], b.radius + 16), () => {
        // Struck: the cap lights and a ring of light spreads from the skirt and fades.
        if (on) this.ring(b.at, b.radius + 4 + (1 - on) * 9, "#ffffff", on * 0.8);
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
      const hit = this.lit("flipper", i);
      part(`flipper${i}`, `${angle} ${hit}`, around([[f.px, f.py], tip], Math.max(f.base, f.tip) + 1),
           () => this.flipper(f, angle, hit ? "#ffffff" : col.flippers));
    });

    // Balls stay inside the cabinet's outline; those riding a ramp are drawn above it.
    const shown = w.balls.filter(b => b.live || (game.state !== "play" && !game.over));
    const ball = (b, grow) => {
      const before = prev?.balls?.find(p => p.b === b);
      const x = before ? before.x + (b.x - before.x) * alpha : b.x, y = before ? before.y + (b.y - before.y) * alpha : b.y;
      part(`ball${this.ballId(b)}`, `${x} ${y} ${grow}`, around([[x, y], [x + w.r * 0.5 * grow, y + w.r * 0.6 * grow]], w.r * grow + 1), () => {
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
    // The general illumination, dimmed over everything on a tilt.
    const gi = this.lights.gi(game);
    if (gi < 1) part("gi", gi, [-60, -60, t.size[0] + 60, t.size[1] + 60], () => {
      this.ctx.fillStyle = `rgba(0, 0, 0, ${1 - gi})`;
      this.ctx.fillRect(-60, -60, t.size[0] + 120, t.size[1] + 120);
    });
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
    const r = w.r * grow, ctx = this.ctx;
    // The shadow falls down the table and to the right, longer for a ball up on a ramp.
    ctx.beginPath();
    ctx.ellipse(x + r * (0.2 + 0.25 * grow), y + r * (0.3 + 0.3 * grow), r * 0.95, r * 0.8, 0.5, 0, 2 * Math.PI);
    ctx.fillStyle = "rgba(0, 0, 0, 0.35)";
    ctx.fill();
    const g = ctx.createRadialGradient(x - r * 0.35, y - r * 0.35, r * 0.1, x, y, r);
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

  // An insert's brightness now, 0 to 1: its rule's state through the lamps, or their show.
  lamp(kind, i, at, game, k = 0) {
    const [w, h] = game.table.size;
    return this.lights.level(Lights.state(kind, i, game), [at[0] / w, at[1] / h], k);
  }

  // A lamp's radius in table units: its own, or what stays visible from across the room.
  lampSize(r) { return Math.max(r, 5.5 * this.view.ratio / this.view.scale); }

  // A lamp under a plastic insert: a halo and a disc as bright as it is lit.
  glow(at, radius, color, on) {
    const ctx = this.ctx, r = this.lampSize(radius);
    if (on >= 0.5) {
      const g = ctx.createRadialGradient(at[0], at[1], r * 0.5, at[0], at[1], r * 2);
      g.addColorStop(0, color);
      g.addColorStop(1, "rgba(0, 0, 0, 0)");
      ctx.globalAlpha = on * 0.55;
      this.disc(at[0], at[1], r * 2, g);
    }
    ctx.globalAlpha = 0.2 + 0.8 * on;
    this.disc(at[0], at[1], r, color);
    ctx.globalAlpha = 1;
  }

  ring(at, r, color, on) {
    if (!on) return;
    const ctx = this.ctx;
    ctx.globalAlpha = on;
    ctx.beginPath();
    ctx.arc(at[0], at[1], r, 0, 2 * Math.PI);
    ctx.lineWidth = 3;
    ctx.strokeStyle = color;
    ctx.stroke();
    ctx.globalAlpha = 1;
  }

  // The lamps of a ramp or orbit: three chevrons before its mouth, pointing in; `k` of them out
  // from the mouth gives the place of the last.
  arrow(p, k) {
    const [a, b] = p.mouth, mid = [(a[0] + b[0]) / 2, (a[1] + b[1]) / 2];
    const len = Math.hypot(b[0] - a[0], b[1] - a[1]) || 1, n = [-(b[1] - a[1]) / len, (b[0] - a[0]) / len];
    const out = [];
    for (let i = 1; i <= k; i++) out.push([mid[0] + n[0] * (10 + 17 * i), mid[1] + n[1] * (10 + 17 * i)]);
    return out;
  }

  arrows(p, levels, color) {
    const ctx = this.ctx, at = this.arrow(p, 3), [a, b] = p.mouth;
    const len = Math.hypot(b[0] - a[0], b[1] - a[1]) || 1, u = [(b[0] - a[0]) / len, (b[1] - a[1]) / len], n = [-u[1], u[0]];
    // The nearest chevron is the last to light, so the chase runs into the mouth.
    at.forEach(([x, y], i) => {
      const on = levels[2 - i];
      ctx.beginPath();
      ctx.moveTo(x + u[0] * 11 + n[0] * 5, y + u[1] * 11 + n[1] * 5);
      ctx.lineTo(x - n[0] * 6, y - n[1] * 6);
      ctx.lineTo(x - u[0] * 11 + n[0] * 5, y - u[1] * 11 + n[1] * 5);
      ctx.lineWidth = 5;
      ctx.strokeStyle = color;
      ctx.globalAlpha = 0.15 + 0.85 * on;
      ctx.stroke();
      ctx.globalAlpha = 1;
    });
  }

  // A light tied to the rules, and its label, at a type size that stays readable.
  insert(t, i, on, size, place) {
    const ctx = this.ctx, l = t.lights[i];
    this.glow(l.at, l.radius, t.colors.lights, on);
    const r = this.lampSize(l.radius);
    ctx.beginPath();
    ctx.arc(l.at[0], l.at[1], r, 0, 2 * Math.PI);
    ctx.lineWidth = 1.5;
    ctx.strokeStyle = t.colors.lights;
    ctx.stroke();
    if (!l.label) return;
    ctx.font = `700 ${size}px system-ui, sans-serif`;
    ctx.textAlign = "center";
    ctx.textBaseline = place > 0 ? "top" : "bottom";
    const y = place > 0 ? l.at[1] + r + 3 : l.at[1] - r - 3;
    ctx.lineWidth = size / 4;
    ctx.strokeStyle = "rgba(0, 0, 0, 0.75)";
    ctx.strokeText(l.label, l.at[0], y);
    ctx.fillStyle = on >= 0.5 ? "#ffffff" : "rgba(230, 236, 255, 0.78)";
    ctx.fillText(l.label, l.at[0], y);
    ctx.textBaseline = "alphabetic";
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

export { Renderer };
