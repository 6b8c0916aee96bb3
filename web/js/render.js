// Draws a game on a canvas that fills its box, at the display's pixel density, with the table
// scaled to fit and the moving parts placed between the last two ticks. A frame draws again only
// what changed since the one before.
import { Lights } from "./lights.js";
import { layout } from "./layout.js";
import { byName, having } from "./parts/index.js";
import { around } from "./parts/paint.js";
import { apronHeight, outline, playfield, cabinet, apron } from "./art.js";
import * as backglass from "./backglass.js";

const FLASH = 0.18;  // seconds a struck bumper, slingshot or target stays lit
// Where the renderer's own pieces lie among the parts', which give theirs a depth from 0 (on the
// playfield) to 12 (the flippers): the balls, the balls lifted onto a ramp (ramps lie at 14)
// and the general illumination over everything; the players' scores on the backglass over that.
const BALL = 13, RAISED = 15, GI = 16, SCORES = 17;

const meets = (a, b) => a[0] < b[2] && b[0] < a[2] && a[1] < b[3] && b[1] < a[3];

class Renderer {
  constructor(canvas) {
    this.canvas = canvas;
    this.ctx = canvas.getContext("2d");
    this.flashes = new Map();
    this.view = { scale: 1, x: 0, y: 0, ratio: 1 };
    this.place = null;
    this.zoom = null;    // how a table editor scales and moves the table's place, when it does
    this.layer = null;   // the parts that never move, drawn once
    this.layout = "";    // the canvas size and table placement the layer was drawn for
    this.game = null;    // the game the canvas shows
    this.drawn = new Map();  // id of each part on the canvas: its key and device box
    this.balls = new WeakMap();  // ball: its number, for the ids of its parts
    this.ballCount = 0;
    this.lights = new Lights();
    this.labels = { size: 0, places: [] };
    this.sprites = new Map();  // parts drawn once into canvases of their own, for this layer
    this.shaking = 0;
  }

  // Matches the canvas to its box on screen; returns the view used for drawing, the table where
  // the window's layout puts it (`place` keeps that layout in CSS pixels).
  fit(table) {
    const c = this.canvas, ratio = window.devicePixelRatio || 1;
    const w = Math.max(1, Math.round(c.clientWidth * ratio)), h = Math.max(1, Math.round(c.clientHeight * ratio));
    if (c.width !== w || c.height !== h) { c.width = w; c.height = h; }
    this.place = layout(w / ratio, h / ratio, [table.size[0], table.size[1] + apronHeight(table)]);
    if (this.zoom) this.place = { ...this.place, table: this.zoom(this.place.table) };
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

  // Lights the part a game event struck, where its kind flashes.
  event(e) { if (byName[e.type]?.flashes) this.flash(e.type, e.index); }

  lit(kind, index) { return (this.flashes.get(`${kind}${index}`) ?? 0) > 0; }

  // How far a struck part's animation has to go, 0 to 1, in steps a frame can show.
  struck(kind, index) { return Math.ceil((this.flashes.get(`${kind}${index}`) ?? 0) / FLASH * 4) / 4; }

  // A shove of the cabinet: the canvas jolts that way and back.
  shake(direction) {
    if (this.lights.calm) return;  // no jolt for a player who asked for calm
    const c = this.canvas, name = `shake-${direction}`;
    c.classList.add(name);
    clearTimeout(this.shaking);
    this.shaking = setTimeout(() => c.classList.remove(name), 160);
  }

  // prev holds the ball and flipper angles of the tick before, alpha how far past it to draw.
  // What never moves is drawn once into a layer of its own; a frame copies back from it only
  // the boxes of the parts that changed, and draws those parts again there.
  // `show` is "attract" for the demo behind the menu, whose lamps play the attract show; `scores`
  // the players' scores for the backglass, { up, list }, when there is more than the game's own.
  draw(game, prev, alpha, dt, show = "", scores = null) {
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
    const parts = this.parts(game, prev, alpha, scores ?? { up: 0, list: [game.score] }), dirty = full ? [[0, 0, c.width, c.height]] : [];
    for (const p of parts) {
      p.box = this.deviceBox(p.box);
      const was = this.drawn.get(p.id);
      if (full || was?.key === p.key) continue;
      // A part that stays where it was is copied back and drawn once, not twice.
      if (was && was.box.some((v, k) => v !== p.box[k])) dirty.push(was.box);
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

  // Background, playfield and the parts that never move, at the canvas's size.
  paintLayer(t, v) {
    const layer = (this.layer ||= document.createElement("canvas")), col = t.colors;
    if (layer.width !== this.canvas.width) layer.width = this.canvas.width;
    if (layer.height !== this.canvas.height) layer.height = this.canvas.height;
    const ctx = layer.getContext("2d"), real = this.ctx;
    this.ctx = ctx;
    this.sprites.clear();
    ctx.setTransform(1, 0, 0, 1, 0, 0);
    ctx.fillStyle = col.background;
    ctx.fillRect(0, 0, layer.width, layer.height);
    const glass = this.backglassBox();
    if (glass) backglass.paint(ctx, t, glass);
    ctx.setTransform(v.scale, 0, 0, v.scale, v.x, v.y);
    ctx.lineCap = ctx.lineJoin = "round";
    cabinet(ctx, t);
    playfield(ctx, t);
    for (const part of having("still")) part.still(this, t);
    apron(ctx, t);
    this.ctx = real;
  }

  // The backglass's box in device pixels, where the layout has one.
  backglassBox() {
    const b = this.place?.backglass, k = this.view.ratio;
    return b ? [b.x * k, b.y * k, b.w * k, b.h * k] : null;
  }

  // Everything drawn over the layer, bottom first: an id, what it looks like now (key), the
  // box it covers in table units, and how to draw it.
  parts(game, prev, alpha, scores) {
    const t = game.table, w = game.world, out = [];
    const put = (depth, id, key, box, paint) => out.push({ depth, id, key, box, paint });
    for (const part of having("draw")) part.draw(this, game, put, { prev, alpha });

    // Balls stay inside the cabinet's outline; those riding a ramp are drawn above it.
    const shown = w.balls.filter(b => b.live || (game.state !== "play" && !game.over));
    const raised = b => having("raises").some(p => p.raises(t, b));
    const ball = (b, grow) => {
      const before = prev?.balls?.find(p => p.b === b);
      const x = before ? before.x + (b.x - before.x) * alpha : b.x, y = before ? before.y + (b.y - before.y) * alpha : b.y;
      put(grow > 1 ? RAISED : BALL, `ball${this.ballId(b)}`, `${x} ${y} ${grow}`,
          around([[x, y], [x + w.r * 0.5 * grow, y + w.r * 0.6 * grow]], w.r * grow + 1), () => {
            this.ctx.save();
            outline(this.ctx, t);
            this.ctx.clip();
            this.ball(w, x, y, grow);
            this.ctx.restore();
          });
    };
    for (const b of shown) if (!raised(b)) ball(b, 1);
    for (const b of shown) if (raised(b)) ball(b, 1.18);
    // The general illumination, dimmed over everything on a tilt.
    const gi = this.lights.gi(game);
    if (gi < 1) put(GI, "gi", gi, [-60, -60, t.size[0] + 60, t.size[1] + 60], () => {
      this.ctx.fillStyle = `rgba(0, 0, 0, ${1 - gi})`;
      this.ctx.fillRect(-60, -60, t.size[0] + 120, t.size[1] + 120);
    });
    const glass = this.backglassBox();
    if (glass) {
      const v = this.view, [x, y, w, h] = backglass.boxes(glass).scores;
      put(SCORES, "scores", `${scores.up} ${scores.list.join(" ")}`,
          [(x - v.x) / v.scale, (y - v.y) / v.scale, (x + w - v.x) / v.scale, (y + h - v.y) / v.scale], () => {
            this.ctx.save();
            this.ctx.setTransform(1, 0, 0, 1, 0, 0);
            backglass.scores(this.ctx, glass, scores);
            this.ctx.restore();
          });
    }
    return out.sort((a, b) => a.depth - b.depth);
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

  ball(w, x, y, grow) {
    const r = w.r * grow, ctx = this.ctx, [tw, th] = w.table.size;
    // The shadow falls down the table and to the right, longer for a ball up on a ramp.
    ctx.beginPath();
    ctx.ellipse(x + r * (0.2 + 0.25 * grow), y + r * (0.3 + 0.3 * grow), r * 0.95, r * 0.8, 0.5, 0, 2 * Math.PI);
    ctx.fillStyle = "rgba(0, 0, 0, 0.35)";
    ctx.fill();
    // Steel mirrors the lamps over the playfield's head: the shine slides across the ball as it
    // rolls, towards the middle as it nears the top, and the playfield's colour fills its foot.
    const sx = x - r * (0.2 + 0.4 * (x / tw - 0.5)), sy = y - r * (0.55 - 0.2 * (y / th));
    const g = ctx.createRadialGradient(sx, sy, r * 0.06, x, y, r);
    g.addColorStop(0, "#ffffff");
    g.addColorStop(0.45, w.table.colors.ball);
    g.addColorStop(0.85, "#5a6070");
    g.addColorStop(1, w.table.colors.playfield);
    this.disc(x, y, r, g);
    ctx.beginPath();
    ctx.ellipse(sx, sy, r * 0.22, r * 0.13, -0.6, 0, 2 * Math.PI);
    ctx.fillStyle = "rgba(255, 255, 255, 0.9)";
    ctx.fill();
  }

  // An insert's brightness now, 0 to 1: its rule's state through the lamps, or their show.
  lamp(kind, i, at, game, k = 0) {
    const [w, h] = game.table.size;
    return this.lights.level(Lights.state(kind, i, game), [at[0] / w, at[1] / h], k);
  }

  // Draws what `paint` draws within the table box `box` once into a canvas of its own, kept until
  // the layer is painted again, and copies it from there: for a part that costs much to draw and
  // is drawn again whenever a ball passes under or over it, as a ramp is.
  sprite(key, box, paint) {
    let s = this.sprites.get(key);
    if (!s) {
      const [x0, y0, x1, y1] = this.deviceBox(box), v = this.view, canvas = document.createElement("canvas"), real = this.ctx;
      canvas.width = Math.max(1, x1 - x0);
      canvas.height = Math.max(1, y1 - y0);
      this.ctx = canvas.getContext("2d");
      this.ctx.setTransform(v.scale, 0, 0, v.scale, v.x - x0, v.y - y0);
      this.ctx.lineCap = this.ctx.lineJoin = "round";
      paint();
      this.ctx = real;
      s = { canvas, x0, y0 };
      this.sprites.set(key, s);
    }
    this.ctx.save();
    this.ctx.setTransform(1, 0, 0, 1, 0, 0);
    this.ctx.drawImage(s.canvas, s.x0, s.y0);
    this.ctx.restore();
  }

  // What the table's parts cover of the playfield, for labels to keep clear of.
  outlines(t) {
    if (this.outlined?.table !== t) this.outlined = { table: t, shapes: having("outline").flatMap(p => p.outline(t)) };
    return this.outlined.shapes;
  }

  // A lamp's radius in table units: its own, or what stays visible from across the room.
  lampSize(r) { return Math.max(r, 5.5 * this.view.ratio / this.view.scale); }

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

}

export { Renderer };
