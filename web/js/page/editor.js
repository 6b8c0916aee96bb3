// The table editor: the table drawn by the game's own renderer, its parts' handles dragged on it,
// their properties beside it, every change undoable, the table checked as it stands, test-played
// at once and saved to the library.
import { t } from "../words.js";
import * as schema from "../schema.js";
import { Game } from "../game.js";
import { native } from "../bridge.js";
import { Draft, addable, kindOf } from "../editor/draft.js";
import { $, button, notice, focusFirst } from "./ui.js";
import { ask } from "./question.js";
import { register, go, isMode } from "./screens.js";
import { renderer } from "./devices.js";
import { refresh } from "./library.js";
import { play, returnTo } from "./play.js";

const GRID = 5;     // mm a dragged handle snaps to
const REACH = 14;   // CSS pixels from a handle that still pick it up

let draft = null, saved = "", selected = null, dragging = null;

register({
  name: "editor", shows: ["editor", "editor-marks", "table"], focus: "editor", view: "editor",
  enter(from, raw) {
    if (raw !== undefined) {
      draft = new Draft(raw ?? undefined);
      saved = raw ? draft.text() : "";
      selected = null;
    }
    show();
    focusFirst($("editor"));
  },
  back() { done(); },
});

// Opens the editor on a table's text (an object), or on a blank playfield.
export const edit = raw => go("editor", raw ?? null);

// The game's picture of the table as it stands, with the handles over it.
function show() {
  const { table, error } = draft.check;
  $("editor-name").value = draft.raw.name ?? "";
  $("editor-title").textContent = t("Editor: {name}", { name: draft.raw.name || t("a table without a name") });
  $("editor-check").textContent = error ? t("Not playable yet: {why}", { why: error }) : draft.check.warnings?.length ?
    `${t("Playable.")} ${draft.check.warnings.join(" ")}` : t("Playable.");
  if (table) {
    renderer.draw(new Game(table), null, 1, 0);
    place(renderer.place);
  }
  marks();
  properties();
}

// The panel in the side column, the handles' canvas over the table.
function place(p) {
  const c = p.column, t = p.table, size = draft.check.table.size, m = $("editor-marks");
  Object.assign($("editor").style, { left: `${c.x}px`, top: `${c.y}px`, width: `${c.w}px`, height: `${c.h}px` });
  Object.assign(m.style, { left: `${t.x}px`, top: `${t.y}px`, width: `${size[0] * t.scale}px`, height: `${size[1] * t.scale}px` });
}

function marks() {
  const m = $("editor-marks"), ratio = globalThis.devicePixelRatio || 1, box = m.getBoundingClientRect();
  m.width = Math.max(1, Math.round(box.width * ratio));
  m.height = Math.max(1, Math.round(box.height * ratio));
  const ctx = m.getContext("2d");
  ctx.setTransform?.(ratio, 0, 0, ratio, 0, 0);
  ctx.clearRect?.(0, 0, box.width, box.height);
  for (const { part, handle } of draft.handles()) {
    const [x, y] = onCanvas(handle.at, box), on = same(part, selected);
    ctx.beginPath();
    ctx.arc(x, y, on ? 6 : 4, 0, 2 * Math.PI);
    ctx.fillStyle = on ? "#f4c542" : "rgba(255, 255, 255, 0.55)";
    ctx.fill();
  }
}

const same = (a, b) => !!a && !!b && a.kind === b.kind && a.index === b.index;
const onCanvas = ([x, y], box) => { const [sx, sy] = renderer.toScreen(x, y); return [sx - box.left, sy - box.top]; };
// A pointer's place on the playfield, snapped to the grid.
function onTable(e) {
  const v = renderer.view, x = (e.clientX * v.ratio - v.x) / v.scale, y = (e.clientY * v.ratio - v.y) / v.scale;
  return [Math.round(x / GRID) * GRID, Math.round(y / GRID) * GRID];
}

function pick(e) {
  const box = $("editor-marks").getBoundingClientRect();
  let best = null, near = REACH;
  for (const h of draft.handles()) {
    const [x, y] = onCanvas(h.handle.at, box), d = Math.hypot(x - (e.clientX - box.left), y - (e.clientY - box.top));
    if (d < near) { near = d; best = h; }
  }
  return best;
}

// ---- the selected part's properties ----------------------------------------------------------

function properties() {
  const part = selected && draft.item(selected);
  const kind = selected && kindOf(selected.kind);
  $("editor-selected").textContent = part ? `${kind.name} ${selected.index + 1}` : t("Drag a handle on the table to move a part; click one to choose its part.");
  $("editor-props").replaceChildren(...(part ? kind.editor.props.flatMap(p => field(p, part)) : []));
}

function field(p, part) {
  const name = document.createElement("span"), value = part[p.name] ?? p.def;
  name.textContent = p.name;
  if (p.type === "choice") {
    const row = document.createElement("span");
    row.className = "row";
    row.append(...p.options.map(o => button(o, () => change(p.name, o), o === value ? "on" : "")));
    return [name, row];
  }
  const input = document.createElement("input");
  Object.assign(input, { type: "number", value: value ?? "", step: "any" });
  const limit = v => (typeof v === "function" ? v(part, draft.raw) : v);
  if (limit(p.min) !== undefined) input.min = limit(p.min);
  if (limit(p.max) !== undefined) input.max = limit(p.max);
  input.addEventListener("change", () => {
    const v = Number(input.value);
    if (input.value === "" || !Number.isFinite(v) || v < limit(p.min ?? -Infinity) || v > limit(p.max ?? Infinity)) {
      notice(t("{name} takes a number from {min} to {max}.", { name: p.name, min: limit(p.min), max: limit(p.max) }));
      properties();
      return;
    }
    change(p.name, v);
  });
  return [name, input];
}

function change(name, value) {
  draft.set(selected, name, value);
  show();
}

// ---- what the editor does ----------------------------------------------------------------------

// A new part in the middle of the table, chosen, to be dragged where it goes.
function add(key) {
  const [w, h] = draft.raw.size ?? [560, 1100];
  selected = draft.add(key, [Math.round(w / 2 / GRID) * GRID, Math.round(h / 2 / GRID) * GRID]);
  show();
}

$("editor-palette").replaceChildren(...addable.map(k => button(`+ ${k.name}`, () => add(k.key))));

function undo(back) {
  if (back ? draft.undo() : draft.redo()) { selected = null; show(); }
}

function remove() {
  if (selected && draft.remove(selected)) { selected = null; show(); }
}

function mirror() {
  if (!selected) return;
  draft.mirror(selected);
  show();
}

// Test play: the table as it stands, back to the editor after.
function testPlay() {
  const { table, error } = draft.check;
  if (error) { notice(t("The table can't be played yet: {why}", { why: error })); return; }
  returnTo("editor");
  play({ name: table.name, json: draft.text(), table, key: schema.key(table) });
}

async function save() {
  const { error } = draft.check, name = (draft.raw.name ?? "").trim(), text = draft.text();
  if (error) { notice(t("The table can't be saved yet: {why}", { why: error })); return; }
  let reply = await native.save(name, text);
  if (reply.exists) {
    if (!await ask(t("\"{name}\" is already in your library. Replace it?", { name }), t("Replace"))) return;
    reply = await native.save(name, text, true);
  }
  if (!reply.file) { notice(typeof reply.error === "string" ? reply.error : t("The table could not be saved.")); return; }
  saved = text;
  notice(t("Saved as {file}.", { file: reply.file }));
  await refresh();
}

async function done() {
  if (draft.text() !== saved && !await ask(t("Leave the editor without saving the changes?"), t("Leave"))) return;
  go("menu");
}

// Keys of the editor, while it is in front; typing in its fields is left to them.
export function editorKey(e) {
  const typing = document.activeElement?.tagName === "INPUT" && document.activeElement.type !== "range";
  const ctrl = e.ctrlKey || e.metaKey, code = e.code;
  if (code === "Escape") { if (typing) document.activeElement.blur(); else done(); return true; }
  if (typing) return true;
  if (ctrl && code === "KeyZ") undo(!e.shiftKey);
  else if (ctrl && code === "KeyY") undo(false);
  else if (code === "Delete" || code === "Backspace") remove();
  else if (code === "KeyM") mirror();
  else if (code === "KeyT") testPlay();
  else if (ctrl && code === "KeyS") save();
  else return false;
  e.preventDefault?.();
  return true;
}

const marksCanvas = $("editor-marks");
marksCanvas.addEventListener("pointerdown", e => {
  const h = pick(e);
  selected = h?.part ?? null;
  if (h) { draft.change(() => {}); dragging = h; marksCanvas.setPointerCapture?.(e.pointerId); }
  show();
});
// A drag redraws once a frame, however many moves the pointer reports in it.
let drawing = 0;
marksCanvas.addEventListener("pointermove", e => {
  if (!dragging || !isMode("editor")) return;
  draft.drag(dragging.part, dragging.handle.name, onTable(e));
  drawing ||= requestAnimationFrame(() => { drawing = 0; if (isMode("editor")) show(); });
});
marksCanvas.addEventListener("pointerup", () => { dragging = null; });
addEventListener("resize", () => { if (isMode("editor")) show(); });

$("editor-name").addEventListener("change", e => { draft.change(raw => { raw.name = e.target.value; }); show(); });
$("editor-undo").addEventListener("click", () => undo(true));
$("editor-redo").addEventListener("click", () => undo(false));
$("editor-mirror").addEventListener("click", mirror);
$("editor-delete").addEventListener("click", remove);
$("editor-play").addEventListener("click", testPlay);
$("editor-save").addEventListener("click", save);
$("editor-done").addEventListener("click", done);
