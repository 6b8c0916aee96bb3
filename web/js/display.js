// The score display beside the table, in the style of a dot-matrix display: 128 × 32 dots in four
// shades of amber. It shows the score, the ball and what the rules ask for next, and plays a short
// scene for what the rules report (jackpot, multiball, extra ball, a mode, tilt, a high score …).
// Each frame composes the dots in memory and paints only the box of those that changed.
import { layout } from "./layout.js";

const [W, H] = layout.DOTS;
const RATE = 30;      // scenes step at this many frames a second, as a real display's do
const PAGE = 1.6;     // seconds each page of a long prompt stays up
const SHADES = [[30, 11, 3], [110, 46, 8], [196, 92, 14], [255, 150, 40]];
const little = new Uint8Array(new Uint32Array([1]).buffer)[0] === 1;
const PACKED = SHADES.map(([r, g, b]) => (little ? (255 << 24 | b << 16 | g << 8 | r) : (r << 24 | g << 16 | b << 8 | 255)) >>> 0);
// A 5 × 7 font: each glyph is its character and seven rows of five bits, one base-32 digit a row.
const FONT = {};
const CODED = "AehhvhhhBuhhuhhuCehgggheDsihhhisEvgguggvFvggugggGehgnhhfHhhhvhhhIe44444eJ72222icKhikokihLggggggvMhrllhhhNhhpljhhOehhhhhePuhhugggQehhhlidRuhhukihSfgge11uTv444444UhhhhhheVhhhhha4WhhhlllaXhha4ahhYhhha444Zv1248gv0ehjlphe14c4444e2eh1248v3v2421he426aiv225vgu11he668guhhe7v1248888ehhehhe9ehhf12c 0000000.00000cc,0000c48!4444404?eh12404:0cc0cc0+044v440-000v000/01248g0'c480000(2488842)8422248x00ha4ah#aavavaa%op248j3&cik8lid";
for (let i = 0; i < CODED.length; i += 8) FONT[CODED[i]] = [...CODED.slice(i + 1, i + 8)].map(d => parseInt(d, 32));

const points = n => n.toLocaleString("en");
// What the display can spell: capitals, digits and a few signs; "×" is its small x.
// Accented letters lose their marks rather than the letter ("Ünïcode" reads "UNICODE").
const fold = text => String(text).normalize("NFD").replace(/\p{M}/gu, "").toUpperCase();
const spell = text => fold(text).replace(/×/g, "x").replace(/[^A-Z0-9 .,!?:+\-/'()x#%&]/g, "");
// Whether the font loses a letter or digit of the text: Greek, Cyrillic, CJK and the like.
const unspelled = text => /[\p{L}\p{N}]/u.test(fold(text).replace(/[A-Z0-9]/g, ""));
// A name the font cannot spell is drawn in the side column's own typeface instead, so that the
// display never goes blank.
const TYPEFACE = "system-ui, sans-serif";

// The scene each reported event plays: its lines (a big one and a small one), how long, and how
// it moves ("flash", "wipe", "scroll", "rise"), with sparkles or a chasing border.
function sceneFor(e, g) {
  const name = e.name ?? "";
  switch (e.type) {
    case "ball": return { lines: e.again ? ["SHOOT AGAIN", ""] : e.player ? [`PLAYER ${e.player} UP`, `BALL ${e.ball}`] : [`BALL ${e.ball}`, ""],
                          seconds: 1.6, moves: "rise" };
    case "replay": return { lines: ["REPLAY", "EXTRA BALL"], seconds: 2.4, moves: "rise", sparkle: true };
    case "match": return { lines: [`MATCH ${String(e.number).padStart(2, "0")}`, e.matched.length ? "MATCHED!" : ""],
                           seconds: 2, moves: "flash", sparkle: e.matched.length > 0 };
    case "player": return { lines: [`PLAYER ${e.players}`, "JOINS THE GAME"], seconds: 1.4, moves: "wipe" };
    case "playerOver": return { lines: [`PLAYER ${e.player}`, `GAME OVER ${points(e.score)}`], seconds: 2, moves: "rise" };
    case "saved": return { lines: ["BALL SAVED", ""], seconds: 1.6, moves: "flash" };
    case "multiplier": return { lines: [`BONUS x${e.multiplier}`, ""], seconds: 1.4, moves: "rise" };
    case "bank": return { lines: ["BANK COMPLETE", `+${points(e.points)}`], seconds: 1.6, moves: "wipe" };
    case "skill": return { lines: ["SKILL SHOT", `+${points(e.points)}`], seconds: 2, moves: "flash", sparkle: true };
    case "combo": return { lines: [`COMBO x${e.count}`, ""], seconds: 1.2, moves: "rise" };
    case "jackpot": return { lines: ["JACKPOT", `+${points(e.points)}`], seconds: 2.4, moves: "flash", sparkle: true, border: true };
    case "lockLit": return { lines: ["LOCK IS LIT", ""], seconds: 1.6, moves: "wipe" };
    case "lock": return e.locks < e.of ? { lines: [`BALL ${e.locks} LOCKED`, ""], seconds: 1.8, moves: "rise" } : null;
    case "multiball": return { lines: ["MULTIBALL", `${e.balls} BALLS`], seconds: 3, moves: "scroll", border: true };
    case "single": return { lines: ["MULTIBALL", "OVER"], seconds: 1.4, moves: "wipe" };
    case "extraLit": return { lines: ["EXTRA BALL", "IS LIT"], seconds: 1.6, moves: "wipe" };
    case "extraBall": return { lines: ["EXTRA BALL", ""], seconds: 2.4, moves: "rise", sparkle: true };
    case "warning": return { lines: [e.count < e.of ? "WARNING" : "DANGER", ""], seconds: 1.2, moves: "flash" };
    case "tilt": return { lines: ["TILT", ""], seconds: 3, moves: "flash" };
    case "mode": return { lines: [name, "STARTED"], seconds: 2.2, moves: "wipe", border: true };
    case "modeDone": return { lines: [name, `COMPLETE +${points(e.points)}`], seconds: 2.4, moves: "flash", sparkle: true };
    case "modeOver": return { lines: [name, "IS OVER"], seconds: 1.6, moves: "wipe" };
    case "wizard": return { lines: ["WIZARD MODE", name], seconds: 3, moves: "scroll", border: true, sparkle: true };
    case "wizardDone": return { lines: [name, `WIZARD +${points(e.points)}`], seconds: 3, moves: "flash", sparkle: true, border: true };
    case "kickbackLit": return { lines: ["KICKBACK LIT", ""], seconds: 1.4, moves: "wipe" };
    case "kickback": return { lines: ["KICKBACK", ""], seconds: 1.2, moves: "flash" };
    case "over": return e.scores ? lastPage("GAME OVER", e.scores, Infinity)
                                 : { lines: ["GAME OVER", points(g.score)], seconds: Infinity, moves: "rise" };
  }
  return null;
}

// The words of a text in rows of at most `most` letters; a word longer than a row is cut.
function wrap(text, most) {
  const rows = [];
  for (const word of text.split(" ").filter(Boolean).map(w => w.slice(0, most)))
    if (rows.length && rows.at(-1).length + 1 + word.length <= most) rows[rows.length - 1] += ` ${word}`; else rows.push(word);
  return rows;
}

const ACROSS = Math.floor((W + 1) / 6);  // small letters across the display

// Rows of a list with their last column lined up: every letter is as wide as a space.
function columns(rows) {
  const wide = Math.max(...rows.map(([head, tail]) => head.length + 1 + tail.length));
  return rows.map(([head, tail]) => head + tail.padStart(wide - head.length));
}

// Each player's score on a row of its own, under a heading while there is room for one.
const scoreRows = (heading, scores) => {
  const rows = columns(scores.map((score, i) => [`PLAYER ${i + 1}`, points(score)]));
  return rows.length < 4 ? [heading, ...rows] : rows;
};

// The last game's page: its score under a heading, or each player's.
function lastPage(heading, scores, seconds = 3.5) {
  if (scores.length === 1) return { lines: [heading, points(scores[0])], head: true, seconds, moves: "rise" };
  return { lines: scoreRows(heading, scores), rows: true, seconds, moves: "rise" };
}

// The pages a machine's display cycles while no game runs, for one table: its name, "PRESS START"
// (the page it rests on), the high scores (`scores`: { score, initials }, best first), the score
// that earns a replay, and the scores of the last game played on it (one a player).
function attractPages({ name, scores = [], replay = 0, last = [] }) {
  const title = wrap(spell(name), ACROSS).slice(0, 4);
  const pages = [
    title.length > 1 ? { lines: title, rows: true, seconds: 3.5, moves: "scroll", border: true }
                     : { lines: [title[0] ?? "", ""], seconds: 3.5, moves: "scroll", border: true },
    { lines: ["PRESS START", "FREE PLAY"], seconds: 3, moves: "flash", rest: true },
  ];
  const who = e => e.initials ?? "---";
  if (scores.length) pages.push({ lines: [`GRAND CHAMPION ${who(scores[0])}`, points(scores[0].score)], head: true, seconds: 3, moves: "rise", sparkle: true });
  if (scores.length > 1)
    pages.push({ lines: columns(scores.slice(1, 5).map((e, i) => [`${i + 2} ${who(e).padEnd(3)}`, points(e.score)])), rows: true, seconds: 3.5, moves: "wipe" });
  if (replay > 0) pages.push({ lines: ["REPLAY AT", points(replay)], head: true, seconds: 2.5, moves: "wipe" });
  if (last.length) pages.push(lastPage("LAST GAME", last));
  return pages;
}

// A small random stream that gives the same sparkles for the same frame.
const noise = seed => () => ((seed = (seed * 16807) % 2147483647) / 2147483647);

// The prompt at its first page: its text, the page shown and how long that page has left.
const firstPage = () => ({ at: 0, left: 0, text: "", pages: [""] });

class Display {
  constructor(canvas, column) {
    this.canvas = canvas;
    this.column = column;  // the side column the display heads
    this.dots = new Uint8Array(W * H);   // shade of each dot, as composed
    this.shown = new Uint8Array(W * H);  // as on screen
    this.scene = null;   // the scene playing: { lines, seconds, moves, t }
    this.page = firstPage();  // the page of the prompt shown
    this.pitch = 0;      // device pixels from one dot to the next
    this.place = "";
    this.image = null;   // the dots at one pixel each, and the mask that rounds them
    this.mask = null;
    this.lines = ["", "", ""];  // the text of each row as last composed, for whoever checks it
    this.calm = false;          // no sparkles, no blinking, no chasing border
    this.loop = null;           // the attract loop: { pages, at }
  }

  // Plays the scene an event calls for; a new scene replaces the one playing.
  event(e, g) {
    const s = sceneFor(e, g);
    if (s) this.scene = { ...s, lines: s.lines.map(spell), t: 0 };
  }

  // A scene of the page's own, e.g. a high score to be entered.
  say(lines, seconds = 2, moves = "flash") {
    this.loop = null;
    this.scene = { lines: lines.map(spell), seconds, moves, sparkle: true, t: 0 };
  }

  // Lines held still until something else is shown, e.g. initials being entered.
  hold(lines) {
    this.loop = null;
    this.scene = { lines: lines.map(spell), seconds: Infinity, moves: "hold", t: 0 };
  }

  clear() { this.scene = null; this.loop = null; this.page = firstPage(); }

  // The attract loop (see attractPages): each page in turn, round and round.
  // `after`: seconds the scene shown stays before the loop starts.
  attract(pages, after = 0) {
    this.loop = { pages, at: -1 };
    if (after > 0 && this.scene) this.scene.seconds = this.scene.t + after;
    else this.turnPage();
  }

  turnPage() {
    const l = this.loop;
    l.at = (l.at + 1) % l.pages.length;
    const p = l.pages[l.at];
    this.scene = { ...p, lines: p.lines.map(spell), attract: true, t: 0 };
  }

  // The loop stops on its resting page, held still, so that an idle display costs nothing.
  settle() {
    const p = this.loop?.pages.find(p => p.rest);
    this.loop = null;
    if (p) this.scene = { lines: p.lines.map(spell), rows: p.rows, head: p.head, seconds: Infinity, moves: "hold", attract: true, t: 0 };
  }

  // Follows the window's layout (see layout.js), and composes and paints this frame; with more
  // than one player, `players` says who is up and the others' scores: { up, others: [{ player, score }] }.
  draw(g, place, dt, players = null) {
    this.fit(place);
    this.compose(g, dt, players);
    this.paint();
  }

  // The canvas is a whole number of device pixels a dot, so the dots stay sharp and round.
  fit(layout) {
    const c = this.canvas, ratio = globalThis.devicePixelRatio || 1, box = layout.display, col = layout.column;
    const pitch = Math.max(2, Math.floor(box.h * ratio / H)), place = `${pitch} ${box.x} ${box.y} ${box.w} ${col.h}`;
    if (place === this.place) return;
    this.place = place;
    this.column.classList.toggle("portrait", layout.portrait);
    Object.assign(this.column.style, { left: `${col.x}px`, top: `${col.y}px`, width: `${col.w}px`, height: `${col.h}px`,
                                       paddingTop: `${H * pitch / ratio + 14}px` });
    this.size(pitch);
    Object.assign(c.style, { left: `${box.x + (box.w - W * pitch / ratio) / 2}px`, top: `${box.y}px` });
  }

  // A display of its own, at most `w` × `h` CSS pixels, wherever the page's flow puts it: no
  // game, only scenes and the attract loop.
  drawIn(w, h, dt) {
    const ratio = globalThis.devicePixelRatio || 1;
    const pitch = Math.max(2, Math.floor(Math.min(h * ratio / H, w * ratio / W)));
    if (`${pitch}` !== this.place) { this.place = `${pitch}`; this.size(pitch); }
    this.compose(null, dt);
    this.paint();
  }

  size(pitch) {
    const c = this.canvas, ratio = globalThis.devicePixelRatio || 1;
    this.pitch = pitch;
    c.width = W * pitch;
    c.height = H * pitch;
    Object.assign(c.style, { width: `${W * pitch / ratio}px`, height: `${H * pitch / ratio}px` });
    this.image = null;
    this.shown.fill(255);  // everything is painted again
  }

  compose(g, dt, players = null) {
    const d = this.dots;
    d.fill(0);
    const s = this.scene;
    if (s) {
      s.t += dt;
      if (s.t >= s.seconds) { this.scene = null; if (this.loop) this.turnPage(); }
    }
    if (this.scene) return this.playScene(this.scene);
    if (!g) { this.lines = ["", "", ""]; return; }
    const c = g.counting;
    if (c && c.bonus) {
      this.lines = ["BONUS", points(Math.round(c.shown)), c.multiplier > 1 ? `x${c.multiplier}` : ""];
      this.text(this.lines[0], 0, 2, 1);
      this.text(this.lines[1], 0, 11, 2);
      this.text(this.lines[2], 0, 25, 1);
      return;
    }
    const up = players ? `PLAYER ${players.up}  ` : "";
    const top = `${up}BALL ${g.ball}` + (g.multiplier > 1 ? `   BONUS x${g.multiplier}` : "");
    // The other players' scores take their turn with the prompt's pages.
    const rest = (players?.others ?? []).map(o => `P${o.player}:${points(o.score)}`).join(" ");
    const asked = g.prompt?.(), name = !asked && !rest && unspelled(g.table.name) ? g.table.name : null;
    this.lines = [top, points(g.score), name ?? this.prompt(spell([asked || g.table.name, rest].filter(Boolean).join(" ")), dt)];
    this.text(this.lines[0], 0, 0, 1, 2);
    const big = this.width(this.lines[1], 2) <= W ? 2 : 1;
    this.text(this.lines[1], 0, big === 2 ? 9 : 12, big);
    if (name) this.typed(name, 24, 8, 2); else this.text(this.lines[2], 0, 25, 1, 2);
  }

  // Text in the typeface, `h` dots tall from row `y` and narrowed to fit; its dots are worked out
  // once for each text.
  typed(text, y, h, shade) {
    if (this.typing?.text !== text) this.typing = { text, lit: this.letter(text, h) };
    for (const i of this.typing.lit) if (y * W + i < W * H) this.dots[y * W + i] = shade;
  }

  letter(text, h) {
    const c = Object.assign(document.createElement("canvas"), { width: W, height: h }), ctx = c.getContext("2d");
    ctx.font = `${h + 1}px ${TYPEFACE}`;
    const wide = ctx.measureText?.(text)?.width ?? 0;
    if (wide > W) ctx.font = `${Math.max(5, Math.floor((h + 1) * W / wide))}px ${TYPEFACE}`;
    Object.assign(ctx, { fillStyle: "#fff", textAlign: "center", textBaseline: "middle" });
    ctx.fillText(text, W / 2, h / 2 + 0.5);
    const alpha = ctx.getImageData?.(0, 0, W, h)?.data ?? [], lit = [];
    for (let i = 0; i < W * h; i++) if (alpha[4 * i + 3] >= 110) lit.push(i);
    return lit;
  }

  // A long prompt shown a few words at a time, each page for a while.
  prompt(text, dt) {
    const p = this.page;
    if (p.text !== text) Object.assign(p, { text, at: 0, left: PAGE, pages: this.pages(text) });
    if ((p.left -= dt) <= 0) { p.at = (p.at + 1) % p.pages.length; p.left = PAGE; }
    return p.pages[p.at % p.pages.length];
  }

  // The words of a text in rows that fit the display.
  pages(text) {
    const rows = [""];
    for (const word of text.split(" ")) {
      const next = rows.at(-1) ? `${rows.at(-1)} ${word}` : word;
      if (this.width(next, 1) <= W || !rows.at(-1)) rows[rows.length - 1] = next; else rows.push(word);
    }
    return rows;
  }

  playScene(s) {
    const frame = Math.floor(s.t * RATE), lines = s.lines;
    this.lines = s.rows ? [...lines] : [lines[0], lines[1], ""];
    // An attract page for a calm player is shown still: no sliding in, no blinking.
    const moves = s.attract && this.calm ? "hold" : s.moves;
    if (s.sparkle && !this.calm) {
      const r = noise(frame + 1);
      for (let i = 0; i < 40; i++) this.dots[Math.floor(r() * W * H)] = 1 + Math.floor(r() * 2);
    }
    // Calm: the border stands still and nothing blinks.
    const chase = this.calm ? 0 : frame;
    if (s.border) for (let x = 0; x < W; x++) for (const y of [0, H - 1]) if ((x + chase) % 4 === 0) this.dots[y * W + x] = 2;
    if (moves === "flash" && !this.calm && s.t < 1 && frame % 6 >= 4) return;
    const rise = moves === "rise" ? Math.max(0, Math.round((1 - s.t / 0.35) * H)) : 0;
    const dx = moves === "scroll" ? Math.max(0, Math.round((1 - s.t / 0.6) * W)) : 0;
    const reveal = moves === "wipe" ? Math.min(W, Math.round(s.t / 0.5 * W)) : W;
    if (s.rows) {
      // A list: up to four rows of small letters.
      const top = Math.floor((H - (8 * lines.length - 1)) / 2) + rise;
      lines.forEach((line, i) => this.text(line, dx, top + 8 * i, 1, 3, reveal));
      return;
    }
    // One big line, and a small one under it, or over it for a heading.
    const [big, small] = s.head ? [lines[1], lines[0]] : lines, two = !!small;
    const scale = !two && this.width(big, 3) <= W - 4 ? 3 : this.width(big, 2) <= W - 4 ? 2 : 1;
    const tall = 7 * scale, room = two ? H - 9 : H, from = s.head ? 9 : 0;
    const y = from + Math.floor((room - tall) / 2) + (two && !s.head ? 1 : 0) + rise;
    this.text(big, dx, y, scale, 3, reveal);
    if (two) this.text(small, dx, s.head ? 1 : H - 8, 1, 3, reveal);
  }

  // How long the dots stay as they are, in seconds: 0 while something moves.
  restsFor() {
    const s = this.scene;
    if (!s) return Infinity;
    const moves = s.attract && this.calm ? "hold" : s.moves, t = s.t;
    const moving = (!this.calm && (s.sparkle || s.border || (moves === "flash" && t < 1))) ||
      (moves === "rise" && t < 0.35) || (moves === "scroll" && t < 0.6) || (moves === "wipe" && t < 0.5);
    return moving ? 0 : s.seconds - t;
  }

  width(text, scale) { return text.length ? text.length * 6 * scale - scale : 0; }

  // Text centred across the display, `scale` dots a font dot, shown only left of `reveal`.
  text(text, dx, y, scale, shade = 3, reveal = W) {
    let x = Math.floor((W - this.width(text, scale)) / 2) + dx;
    for (const ch of text) {
      const rows = FONT[ch];
      if (rows) this.glyph(rows, x, y, scale, shade, reveal);
      x += 6 * scale;
    }
  }

  glyph(rows, x0, y0, scale, shade, reveal) {
    for (let r = 0; r < 7; r++)
      for (let c = 0; c < 5; c++) {
        if (!(rows[r] >> (4 - c) & 1)) continue;
        for (let v = 0; v < scale; v++)
          for (let u = 0; u < scale; u++) {
            const x = x0 + c * scale + u, y = y0 + r * scale + v;
            if (x >= 0 && x < W && x < reveal && y >= 0 && y < H) this.dots[y * W + x] = shade;
          }
      }
  }

  // Paints the box of the dots that changed: the dots one pixel each, scaled up square, and the
  // mask that leaves each one round.
  paint() {
    const d = this.dots, was = this.shown;
    let x0 = W, y0 = H, x1 = -1, y1 = -1;
    for (let i = 0; i < d.length; i++) {
      if (d[i] === was[i]) continue;
      const x = i % W, y = (i - x) / W;
      if (x < x0) x0 = x;
      if (x > x1) x1 = x;
      if (y < y0) y0 = y;
      if (y > y1) y1 = y;
    }
    if (x1 < 0) return;
    was.set(d);
    const ctx = this.canvas.getContext("2d"), p = this.pitch;
    if (!this.image) this.makeImages();
    for (let i = 0; i < d.length; i++) this.words[i] = PACKED[d[i]];
    this.image.getContext("2d").putImageData(this.pixels, 0, 0);
    const w = x1 - x0 + 1, h = y1 - y0 + 1;
    ctx.imageSmoothingEnabled = false;
    ctx.drawImage(this.image, x0, y0, w, h, x0 * p, y0 * p, w * p, h * p);
    ctx.drawImage(this.mask, x0 * p, y0 * p, w * p, h * p, x0 * p, y0 * p, w * p, h * p);
  }

  makeImages() {
    const make = (w, h) => Object.assign(document.createElement("canvas"), { width: w, height: h });
    const p = this.pitch;
    this.image = make(W, H);
    // The dots' colours are written into one buffer, made once, on each frame that changes them.
    this.pixels = this.image.getContext("2d").createImageData(W, H);
    this.words = new Uint32Array(this.pixels.data.buffer);
    this.mask = make(W * p, H * p);
    const m = this.mask.getContext("2d");
    m.fillStyle = "#070302";
    m.fillRect(0, 0, W * p, H * p);
    m.globalCompositeOperation = "destination-out";
    m.beginPath();
    for (let y = 0; y < H; y++)
      for (let x = 0; x < W; x++) {
        m.moveTo((x + 0.5) * p + p * 0.42, (y + 0.5) * p);
        m.arc((x + 0.5) * p, (y + 0.5) * p, p * 0.42, 0, 2 * Math.PI);
      }
    m.fill();
  }
}

export { Display, attractPages };
