// The table editor: the table drawn by the game's own renderer, its parts' handles dragged on it,
// their properties and the table's own beside it, every change undoable, the table checked as it
// stands, test-played at once, saved to the library, and the draft kept against a crash.
import * as schema from "../schema.js";
import { Game } from "../game.js";
import { layout } from "../layout.js";
import { native } from "../bridge.js";
import { Draft, addable, kindOf } from "../editor/draft.js";
import { findings, played, roll } from "../editor/checks.js";
import { TABLE, RULES, COLOURS, mode, modesOf, A_MODE, A_WIZARD } from "../editor/fields.js";
import { $, button, notice, focusFirst } from "./ui.js";
import { ask } from "./question.js";
import { register, go, isMode } from "./screens.js";
import { renderer } from "./devices.js";
import { refresh, libraryTables, readEntry } from "./library.js";
import { play, returnTo } from "./play.js";
import { prefs, save as saveSettings } from "./player.js";
import { MAX_DRAFT } from "../settings.js";

const GRID = 5;        // mm a dragged handle snaps to
const REACH = 14;      // CSS pixels from a handle that still pick it up, or that a dragged one snaps to
const TURN = 15;       // degrees a press of Rotate turns
const PASTED = 20;     // mm a pasted copy lies off its original
const ZOOMS = [1, 8];  // the closest and farthest the view zooms, as a multiple of the whole table
const CHECK_AFTER = 250;   // ms of quiet before the slower checks run again
const KEEP_AFTER = 1000;   // ms of quiet before the draft is kept in the settings
const SHOWN_FINDINGS = 8;

let draft = null, saved = "", file = null, onDisk = null, selected = [], copied = [], tab = "part";
let drag = null, dropping = false, trail = null, found = [];
const view = { zoom: 1, dx: 0, dy: 0 };

register({
  name: "editor", shows: ["editor", "editor-marks", "table"], focus: "editor", view: "editor",
  // `opened` is { raw, file, unsaved } for a table, or nothing on coming back from a test play.
  enter(from, opened) {
    if (opened) {
      draft = new Draft(opened.raw ?? undefined);
      saved = opened.raw && !opened.unsaved ? draft.text() : "";
      file = opened.file ?? null;
      onDisk = file && !opened.unsaved ? opened.json ?? null : null;
      Object.assign(view, { zoom: 1, dx: 0, dy: 0 });
      selected = [];
      trail = null;
      changedOnDisk = null;
      tab = "part";
    }
    renderer.zoom = zoomed;
    show();
    checkSoon();
    focusFirst($("editor"));
    if (!opened) offerReload();
  },
  leave() { renderer.zoom = null; dropping = false; round++; balls = null; },
  back() { done(); },
});

// Opens the editor on a table's text (an object), or on a blank playfield; `entry` is the
// library's entry when the table is a file of the library.
export const edit = (raw, entry) => go("editor", { raw: raw ?? null, file: entry?.file, json: entry?.json });

// The draft kept from an editor that did not close: offered on the menu.
export function resumable() {
  const kept = prefs().draft, b = $("editor-resume");
  b.hidden = !kept;
  if (kept) b.textContent = `Go on editing ${nameIn(kept.text)}`;
}
const readDraft = text => { try { const raw = JSON.parse(text); return raw && typeof raw === "object" && !Array.isArray(raw) ? raw : null; } catch { return null; } };
const nameIn = text => { const name = readDraft(text)?.name; return typeof name === "string" && name.trim() ? `"${name.trim()}"` : "the table"; };

$("editor-resume").addEventListener("click", () => {
  const kept = prefs().draft, raw = kept && readDraft(kept.text);
  if (!raw) { notice("The kept draft could not be read."); return; }
  go("editor", { raw, file: kept.file, unsaved: true });
});

// ---- the picture ------------------------------------------------------------------------------

// The table as the page shows it, zoomed and panned by the editor.
const zoomed = t => ({ x: t.x + view.dx, y: t.y + view.dy, scale: t.scale * view.zoom });

// `moving`: a frame of a drag, which changes only the picture as it goes; the rest follows when
// the drag ends.
function show(moving = false) {
  const { table, error } = draft.check;
  if (table) renderer.draw(new Game(table), null, 1, 0);
  // A table not playable yet keeps its last picture; the panel has its place all the same.
  const place = table || renderer.place ? renderer.place : layout(innerWidth, innerHeight, [560, 1100]), c = place.column;
  Object.assign($("editor").style, { left: `${c.x}px`, top: `${c.y}px`, width: `${c.w}px`, height: `${c.h}px` });
  $("editor").className = place.portrait ? "portrait" : "";
  marks();
  if (moving) return;
  const text = draft.text();
  $("editor-title").textContent = `Editor: ${draft.raw.name || "a table without a name"}${text === saved ? "" : " *"}`;
  $("editor-show").hidden = !file;
  found = error ? findings(draft.check, draft.raw) : found.filter(f => !f.error);
  shownFindings();
  panels();
  keepSoon(text);
}

function marks() {
  const m = $("editor-marks"), ratio = globalThis.devicePixelRatio || 1, box = m.getBoundingClientRect();
  const w = Math.max(1, Math.round(box.width * ratio)), h = Math.max(1, Math.round(box.height * ratio));
  if (m.width !== w || m.height !== h) Object.assign(m, { width: w, height: h });  // a new size clears and reallocates
  const ctx = m.getContext("2d");
  ctx.setTransform?.(ratio, 0, 0, ratio, 0, 0);
  ctx.clearRect?.(0, 0, box.width, box.height);
  // One path for the handles of each look: thousands of them fill in two calls.
  const all = draft.handles();
  for (const on of [false, true]) {
    ctx.beginPath();
    for (const { part, handle } of all) {
      if (chosen(part) !== on) continue;
      const [x, y] = onCanvas(handle.at, box), r = on ? 6 : 4;
      ctx.moveTo(x + r, y);
      ctx.arc(x, y, r, 0, 2 * Math.PI);
    }
    ctx.fillStyle = on ? "#f4c542" : "rgba(255, 255, 255, 0.55)";
    ctx.fill();
  }
  if (drag?.type === "box") {
    ctx.strokeStyle = "#f4c542";
    ctx.setLineDash?.([4, 4]);
    ctx.strokeRect(drag.from[0] - box.left, drag.from[1] - box.top, drag.to[0] - drag.from[0], drag.to[1] - drag.from[1]);
    ctx.setLineDash?.([]);
  }
  if (trail) {
    ctx.strokeStyle = "rgba(238, 240, 248, 0.7)";
    ctx.beginPath();
    trail.points.slice(0, trail.shown).forEach((p, i) => { const [x, y] = onCanvas(p, box); if (i) ctx.lineTo(x, y); else ctx.moveTo(x, y); });
    ctx.stroke();
    const last = trail.points[Math.max(0, Math.min(trail.shown, trail.points.length) - 1)];
    if (last) {
      const [x, y] = onCanvas(last, box);
      ctx.beginPath();
      ctx.arc(x, y, Math.max(3, draft.check.table.ball.radius * renderer.view.scale / renderer.view.ratio), 0, 2 * Math.PI);
      ctx.fillStyle = "#eef0f8";
      ctx.fill();
    }
  }
}

const same = (a, b) => !!a && !!b && a.kind === b.kind && a.index === b.index;
const chosen = part => selected.some(p => same(p, part));
const onCanvas = ([x, y], box) => { const [sx, sy] = renderer.toScreen(x, y); return [sx - box.left, sy - box.top]; };
// A pointer's place on the playfield.
function onTable(e) {
  const v = renderer.view;
  return [(e.clientX * v.ratio - v.x) / v.scale, (e.clientY * v.ratio - v.y) / v.scale];
}
const snapped = ([x, y]) => [Math.round(x / GRID) * GRID, Math.round(y / GRID) * GRID];

// The handle nearest the pointer within reach, but those of the part `not` is a handle of.
function pick(e, not = null) {
  const box = $("editor-marks").getBoundingClientRect();
  let best = null, near = REACH;
  for (const h of draft.handles()) {
    if (not && same(h.part, not.part)) continue;
    const [x, y] = onCanvas(h.handle.at, box), d = Math.hypot(x - (e.clientX - box.left), y - (e.clientY - box.top));
    if (d < near) { near = d; best = h; }
  }
  return best;
}

// The part whose body is under the pointer: inside a round part, or near the line through a
// part's handles (a wall's rails, a target's face, a flipper's bat); the last drawn wins.
function partAt(e) {
  const q = onTable(e), v = renderer.view, near = REACH * v.ratio / v.scale, checked = draft.check.table;
  const parts = new Map();
  for (const { part, handle } of draft.handles()) {
    const k = `${part.kind} ${part.index}`;
    if (!parts.has(k)) parts.set(k, { part, points: [] });
    parts.get(k).points.push(handle.at);
  }
  let hit = null;
  for (const { part, points } of parts.values()) {
    const o = checked?.[part.kind]?.[part.index] ?? draft.item(part);
    const inside = Number.isFinite(o?.radius) && Array.isArray(o.at) && Math.hypot(q[0] - o.at[0], q[1] - o.at[1]) < o.radius + near / 2;
    if (inside || points.some((p, i) => i && toSegment(q, points[i - 1], p) < near / 2)) hit = part;
  }
  return hit;
}

function toSegment([x, y], [ax, ay], [bx, by]) {
  const dx = bx - ax, dy = by - ay, len = dx * dx + dy * dy;
  const k = len ? Math.max(0, Math.min(1, ((x - ax) * dx + (y - ay) * dy) / len)) : 0;
  return Math.hypot(x - ax - k * dx, y - ay - k * dy);
}

// ---- the check --------------------------------------------------------------------------------

// The slower checks wait for the edits to settle, so a drag stays smooth; the balls let go all
// over the table to find where one rests go a ball at a time, each a task of its own.
let checking = 0, round = 0, balls = null;
function checkSoon() {
  clearTimeout(checking);
  const mine = ++round;
  checking = setTimeout(() => {
    if (!draft) return;
    found = findings(draft.check, draft.raw);
    const t = draft.check.table;
    balls = t ? played(t) : null;
    if (isMode("editor")) shownFindings();
    const next = () => {
      if (mine !== round || !balls) return;  // the table changed: a newer round checks it
      const { done, value } = balls.next();
      if (!done) { checking = setTimeout(next, 0); return; }
      balls = null;
      found = [...found, ...value];
      if (isMode("editor")) shownFindings();
    };
    next();
  }, CHECK_AFTER);
}

function shownFindings() {
  const box = $("editor-check"), { error } = draft.check;
  const note = text => { const p = document.createElement("p"); p.textContent = text; return p; };
  const still = balls && !error ? [note("Still checking where balls rest and which shots the flippers make…")] : [];
  if (!error && !found.length) {
    box.replaceChildren(...(still.length ? still : [note("Playable, and nothing found to doubt.")]));
    return;
  }
  const lines = found.slice(0, SHOWN_FINDINGS).map(f => {
    // A line chooses the parts it is about, or shows the ball where it is about a spot.
    const b = button(`${f.error ? "Not playable yet: " : "⚠ "}${f.text}`, () => {
      if (f.at) { trail = { points: [f.at], shown: 1 }; marks(); return; }
      selected = f.parts;
      tab = "part";
      show();
    }, f.error ? "error" : "");
    b.disabled = !f.parts.length && !f.at;
    return b;
  });
  if (!error && found.length > SHOWN_FINDINGS) lines.push(note(`and ${found.length - SHOWN_FINDINGS} more`));
  box.replaceChildren(...lines, ...still);
}

// ---- the panels -------------------------------------------------------------------------------

function panels() {
  $("editor-tab-part").className = tab === "part" ? "on" : "";
  $("editor-tab-table").className = tab === "table" ? "on" : "";
  $("editor-part").hidden = tab !== "part";
  $("editor-table").hidden = tab !== "table";
  if (tab === "part") partPanel(); else tablePanel();
}

// The limits and defaults of a field may hang on the table: the check's, defaults filled in.
const completed = () => draft.check.table ?? draft.raw;
const limit = (v, o) => (typeof v === "function" ? v(o, completed()) : v);

function partPanel() {
  const one = selected.length === 1 ? selected[0] : null, part = one && draft.item(one), kind = one && kindOf(one.kind);
  $("editor-selected").textContent = part ? `${kind.name} ${one.index + 1}` : selected.length ?
    `${selected.length} parts chosen: drag a handle of one to move them all.` :
    "Click a part or its handle to choose it (Shift adds, a drag from an empty place chooses a box of them); drag a handle to move its point, a part to move it whole.";
  $("editor-props").replaceChildren(...(part ? kind.editor.props.flatMap(p =>
    field(p.name, p, part[p.name], limit(p.def, part), q => limit(q, part), v => { draft.set(one, p.name, v); show(); checkSoon(); })) : []));
}

// A field of the table; a mode's from the list of modes, however the table names them.
const at = path => (path[1] === "modes" ? path.slice(2).reduce((o, k) => o?.[k], modesOf(draft.raw))
                                        : path.reduce((o, k) => o?.[k], draft.raw));
const setAt = path => v => { draft.setTable(path, v); show(); checkSoon(); };
const tableField = (label, shape) => field(label, shape, at(shape.path), limit(shape.def), limit, setAt(shape.path));
const heading = text => { const h = document.createElement("h3"); h.textContent = text; return h; };
const LABELS = { "size,0": "width", "size,1": "length", "ball,radius": "ball radius", "drain,y": "drain at" };

function tablePanel() {
  const rows = [heading("Table"), ...TABLE.flatMap(s => tableField(LABELS[s.path] ?? s.path.at(-1), s)),
                heading("Colours"), ...COLOURS.flatMap(s => tableField(s.path[1], s)),
                heading("Rules"), ...RULES.flatMap(s => tableField(s.path[1], s))];
  const modes = modesOf(draft.raw);
  rows.push(heading("Modes"));
  modes.forEach((m, i) => {
    rows.push(heading(`Mode ${i + 1}`), ...mode(["rules", "modes", i]).flatMap(s => tableField(s.path.at(-1), s)),
              document.createElement("span"), button("Remove this mode", () => setModes(modes.filter((_, k) => k !== i))));
  });
  rows.push(document.createElement("span"), button("Add a mode", () => setModes([...modes, { ...A_MODE, name: `Mode ${modes.length + 1}` }])));
  rows.push(heading("Wizard mode, once every mode is done"));
  if (draft.raw.rules?.wizard) {
    rows.push(...mode(["rules", "wizard"]).flatMap(s => tableField(s.path.at(-1), s)),
              document.createElement("span"), button("No wizard mode", setAt(["rules", "wizard"]).bind(null, undefined)));
  } else rows.push(document.createElement("span"), button("Add a wizard mode", () => setAt(["rules", "wizard"])({ ...A_WIZARD })));
  $("editor-table").replaceChildren(...rows);
}

function setModes(list) { setAt(["rules", "modes"])(list.length ? list : undefined); }

// A label and the control for one field: `value` as the table has it (undefined: the default
// holds), `def` the default, `bound(v)` a limit as a number; `set(v)` is called with a value the
// check takes, or undefined for the default.
function field(label, shape, value, def, bound, set) {
  const name = document.createElement("span");
  name.textContent = label;
  const shown = value ?? def;
  if (shape.type === "choice" || shape.type === "flag") {
    const row = document.createElement("span"), options = shape.type === "flag" ? [true, false] : shape.options;
    row.className = "row";
    row.append(...options.map(o => button(shape.type === "flag" ? (o ? "on" : "off") : o || "none", () => set(o), o === shown ? "on" : "")));
    return [name, row];
  }
  const input = document.createElement("input");
  if (shape.type === "text") {
    Object.assign(input, { type: "text", value: shown ?? "", maxLength: shape.max });
    input.addEventListener("change", () => set(input.value === "" && shape.def !== undefined ? undefined : input.value.slice(0, shape.max)));
    return [name, input];
  }
  if (shape.type === "color") {
    Object.assign(input, { type: "color", value: longColour(shown) });
    input.addEventListener("change", () => set(input.value));
    return [name, input];
  }
  const min = bound(shape.min), max = bound(shape.max);
  Object.assign(input, { type: "number", value: shown ?? "", step: shape.type === "score" ? "1" : "any" });
  if (min !== undefined) input.min = min;
  if (max !== undefined) input.max = max;
  input.addEventListener("change", () => {
    if (input.value === "" && def !== undefined) { set(undefined); return; }
    const v = shape.type === "score" ? Math.round(Number(input.value)) : Number(input.value);
    if (input.value === "" || !Number.isFinite(v) || v < (min ?? -Infinity) || v > (max ?? Infinity)) {
      notice(`${label} takes a number from ${min ?? "any"} to ${max ?? "any"}.`);
      panels();
      return;
    }
    set(v);
  });
  return [name, input];
}

// A colour as a colour field takes it: "#abc" as "#aabbcc".
const longColour = c => (/^#[0-9a-f]{3}$/i.test(c ?? "") ? `#${[...c.slice(1)].map(x => x + x).join("")}` : c ?? "#000000");

// ---- what the editor does ----------------------------------------------------------------------

// A new part where the view's middle is, chosen, to be dragged where it goes.
function add(key) {
  const m = $("editor-marks").getBoundingClientRect(), c = renderer.place.column;
  const middle = renderer.place.portrait ? [m.width / 2, (c.y + c.h + m.height) / 2] : [(c.x + c.w + m.width) / 2, m.height / 2];
  const [w, h] = draft.check.table?.size ?? draft.raw.size ?? [560, 1100];
  const [x, y] = snapped(onTable({ clientX: middle[0], clientY: middle[1] }));
  selected = [draft.add(key, [Math.min(Math.max(x, 0), w), Math.min(Math.max(y, 0), h)])];
  tab = "part";
  changed();
}

$("editor-palette").replaceChildren(...addable.map(k => button(`+ ${k.name}`, () => add(k.key))));

function changed() { show(); checkSoon(); }

function undo(back) {
  if (back ? draft.undo() : draft.redo()) { selected = selected.filter(p => draft.item(p)); changed(); }
}

function remove() {
  if (draft.removeAll(selected)) { selected = []; changed(); }
}

function mirror() {
  if (!selected.length) return;
  draft.mirror(selected);
  changed();
}

function rotate(degrees) {
  if (!selected.length) return;
  draft.rotate(selected, degrees);
  changed();
}

function copy() {
  copied = draft.copy(selected);
  if (copied.length) notice(`Copied ${copied.length === 1 ? "a part" : `${copied.length} parts`}.`);
}

function paste() {
  const added = draft.paste(copied, [PASTED, PASTED]);
  if (!added.length) return;
  selected = added;
  copied = draft.copy(added);  // the next paste lands off this one
  changed();
}

function selectAll() {
  selected = draft.handles().map(h => h.part).filter((p, i, all) => all.findIndex(q => same(p, q)) === i);
  show();
}

// The chosen parts moved by a step of the grid, or ten.
function nudge(dx, dy) {
  if (!selected.length) return false;
  draft.change(() => {});
  draft.move(selected, [dx, dy]);
  changed();
  return true;
}

// Zooms by `by` about a point of the window, keeping the table under it where it was.
function zoom(by, cx, cy) {
  const before = renderer.place.table, next = Math.min(ZOOMS[1], Math.max(ZOOMS[0], view.zoom * by));
  if (next === view.zoom) return;
  const [px, py] = [(cx - before.x) / before.scale, (cy - before.y) / before.scale];
  const plain = before.scale / view.zoom;
  view.zoom = next;
  if (next === 1) Object.assign(view, { dx: 0, dy: 0 });
  else {
    // The place the layout gives, as `zoomed` starts from it.
    const base = [before.x - view.dx, before.y - view.dy];
    view.dx = cx - px * plain * next - base[0];
    view.dy = cy - py * plain * next - base[1];
  }
  show();
}

function whole() { Object.assign(view, { zoom: 1, dx: 0, dy: 0 }); show(); }

function dropBall() {
  if (draft.check.error) { notice(`A ball can't roll on it yet: ${draft.check.error}`); return; }
  dropping = !dropping;
  $("editor-drop").className = dropping ? "on" : "";
  if (dropping) notice("Click where the ball is let go.");
}

// The ball dropped rolls along its trail, a frame at a time.
function rollFrom(point) {
  dropping = false;
  $("editor-drop").className = "";
  trail = { points: roll(draft.check.table, point), shown: 0 };
  const step = () => {
    if (!trail || !isMode("editor")) return;
    trail.shown += 2;  // the trail is a point a tick, 120 a second
    marks();
    if (trail.shown < trail.points.length) requestAnimationFrame(step);
  };
  requestAnimationFrame(step);
}

// Test play: the table as it stands, back to the editor after.
function testPlay() {
  const { table, error } = draft.check;
  if (error) { notice(`The table can't be played yet: ${error}`); return; }
  returnTo("editor");
  play({ name: table.name, json: draft.text(), table, key: schema.key(table) });
}

async function save() {
  const { error } = draft.check, name = (draft.raw.name ?? "").trim(), text = draft.text();
  if (error) { notice(`The table can't be saved yet: ${error}`); return; }
  let reply = await native.save(name, text);
  if (reply.exists) {
    if (!await ask(`"${name}" is already in your library. Replace it?`, "Replace")) return;
    reply = await native.save(name, text, true);
  }
  if (!reply.file) { notice(typeof reply.error === "string" ? reply.error : "The table could not be saved."); return; }
  saved = onDisk = text;
  file = reply.file;
  notice(`Saved as ${reply.file}.`);
  if (isMode("editor")) show();
  await refresh();
}

async function done() {
  if (draft.text() !== saved && !await ask("Leave the editor without saving the changes?", "Leave")) return;
  keep(null);
  go("menu");
}

// ---- kept against a crash, and changed on disk --------------------------------------------------

// The draft goes into the settings once the edits pause; a saved one, or one too big, is not kept.
let keeping = 0;
function keepSoon(text) {
  clearTimeout(keeping);
  if (text === saved) { if (prefs().draft) keep(null); return; }
  keeping = setTimeout(() => keep(text.length <= MAX_DRAFT ? { text, file } : null), KEEP_AFTER);
}

function keep(kept) {
  clearTimeout(keeping);
  if (!kept && !prefs().draft) return;
  prefs().draft = kept;
  saveSettings();
}

// The library changed on disk: a table being edited whose file changed is offered again, at once
// or when a test play comes back to the editor.
let changedOnDisk = null;
export async function diskChanged() {
  if (!draft || !file || onDisk === null) return;
  const e = libraryTables().find(x => x.file === file);
  if (!e) return;
  const read = await readEntry(e);
  if (read.json === onDisk || read.error) return;
  onDisk = read.json;
  changedOnDisk = read.json;
  if (isMode("editor")) offerReload();
}

async function offerReload() {
  const text = changedOnDisk;
  changedOnDisk = null;
  if (text === null) return;
  const what = draft.text() === saved ? "Load it?" : "Load it in place of your changes? (Undo brings them back.)";
  if (!await ask(`${file} was changed outside the editor. ${what}`, "Load")) return;
  draft.change(() => { draft.raw = JSON.parse(text); });
  saved = draft.text();
  selected = [];
  changed();
}

// ---- keys and the pointer ------------------------------------------------------------------------

// Keys of the editor, while it is in front; typing in its fields is left to them.
export function editorKey(e) {
  const el = document.activeElement, typing = el?.tagName === "INPUT" && el.type !== "range" && el.type !== "color";
  const ctrl = e.ctrlKey || e.metaKey, code = e.code, step = e.shiftKey ? 10 * GRID : GRID;
  if (code === "Escape") {
    if (typing) el.blur(); else if (dropping) dropBall(); else done();
    return true;
  }
  if (typing) return true;
  const m = $("editor-marks").getBoundingClientRect(), keys = {
    KeyZ: () => ctrl && (undo(!e.shiftKey), true), KeyY: () => ctrl && (undo(false), true),
    KeyC: () => ctrl && (copy(), true), KeyV: () => ctrl && (paste(), true), KeyA: () => ctrl && (selectAll(), true),
    KeyS: () => ctrl && (save(), true),
    Delete: remove, Backspace: remove, KeyM: () => !ctrl && mirror(), KeyR: () => !ctrl && rotate(e.shiftKey ? -TURN : TURN),
    KeyT: () => !ctrl && testPlay(), KeyB: () => !ctrl && dropBall(),
    Equal: () => zoom(1.25, m.width / 2, m.height / 2), NumpadAdd: () => zoom(1.25, m.width / 2, m.height / 2),
    Minus: () => zoom(0.8, m.width / 2, m.height / 2), NumpadSubtract: () => zoom(0.8, m.width / 2, m.height / 2),
    Digit0: () => !ctrl && whole(),
    ArrowLeft: () => nudge(-step, 0), ArrowRight: () => nudge(step, 0), ArrowUp: () => nudge(0, -step), ArrowDown: () => nudge(0, step),
  };
  if (!keys[code] || keys[code]() === false) return false;
  e.preventDefault?.();
  return true;
}

const marksCanvas = $("editor-marks");
marksCanvas.addEventListener("pointerdown", e => {
  marksCanvas.setPointerCapture?.(e.pointerId);
  if (e.button === 1 || e.altKey) {
    drag = { type: "pan", last: [e.clientX, e.clientY] };
    marksCanvas.classList.add("panning");
    return;
  }
  if (dropping) { rollFrom(onTable(e)); return; }
  trail = null;
  const h = pick(e), body = h ? null : partAt(e), part = h?.part ?? body;
  if (!part) {
    if (!e.shiftKey) selected = [];
    drag = { type: "box", from: [e.clientX, e.clientY], to: [e.clientX, e.clientY], adding: e.shiftKey };
    show();
    return;
  }
  if (e.shiftKey) {
    selected = chosen(part) ? selected.filter(p => !same(p, part)) : [...selected, part];
    show();
    return;
  }
  draft.change(() => {});
  round++;  // balls played on the table as it was would only slow the drag
  tab = "part";
  // A handle drags its point; a part's body, or a handle of one of several chosen, moves them whole.
  if (!chosen(part) || (h && selected.length === 1)) selected = [part];
  drag = h && selected.length === 1 ? { type: "handle", grip: h } : { type: "move", from: onTable(e), moved: [0, 0] };
  show();
});

// A drag redraws once a frame, however many moves the pointer reports in it.
let drawing = 0;
marksCanvas.addEventListener("pointermove", e => {
  if (!drag || !isMode("editor")) return;
  if (drag.type === "pan") {
    view.dx += e.clientX - drag.last[0];
    view.dy += e.clientY - drag.last[1];
    drag.last = [e.clientX, e.clientY];
  } else if (drag.type === "box") drag.to = [e.clientX, e.clientY];
  else if (drag.type === "move") {
    const [x, y] = onTable(e), to = snapped([x - drag.from[0], y - drag.from[1]]);
    draft.move(selected, [to[0] - drag.moved[0], to[1] - drag.moved[1]]);
    drag.moved = to;
  } else {
    // Onto another part's handle within reach (a wall meeting a wall), else onto the grid.
    const onto = pick(e, drag.grip);
    draft.drag(drag.grip.part, drag.grip.handle.name, onto ? onto.handle.at : snapped(onTable(e)));
  }
  drawing ||= requestAnimationFrame(() => { drawing = 0; if (isMode("editor")) show(true); });
});

marksCanvas.addEventListener("pointerup", () => {
  const was = drag;
  drag = null;
  marksCanvas.classList.remove("panning");
  if (!was) return;
  if (was.type === "box") {
    const [x0, x1] = [was.from[0], was.to[0]].sort((a, b) => a - b), [y0, y1] = [was.from[1], was.to[1]].sort((a, b) => a - b);
    const box = marksCanvas.getBoundingClientRect(), inside = draft.handles().filter(({ handle }) => {
      const [x, y] = onCanvas(handle.at, box);
      return x + box.left >= x0 && x + box.left <= x1 && y + box.top >= y0 && y + box.top <= y1;
    }).map(h => h.part);
    for (const p of inside) if (!chosen(p)) selected.push(p);
  }
  if (was.type === "move" || was.type === "handle") { draft.settle(); checkSoon(); }
  show();
});

marksCanvas.addEventListener("wheel", e => {
  e.preventDefault?.();
  zoom(e.deltaY < 0 ? 1.2 : 1 / 1.2, e.clientX, e.clientY);
}, { passive: false });

addEventListener("resize", () => { if (isMode("editor")) show(); });

const tabTo = t => { tab = t; panels(); };
for (const [id, f] of Object.entries({
  "editor-undo": () => undo(true), "editor-redo": () => undo(false), "editor-copy": copy, "editor-paste": paste,
  "editor-rotate": () => rotate(TURN), "editor-mirror": mirror, "editor-delete": remove, "editor-drop": dropBall,
  "editor-fit": whole, "editor-play": testPlay, "editor-save": save, "editor-done": done,
  "editor-tab-part": () => tabTo("part"), "editor-tab-table": () => tabTo("table"),
  "editor-show": () => native.reveal().catch(err => notice(`The tables folder can't be shown (${err.message}).`)),
})) $(id).addEventListener("click", f);
