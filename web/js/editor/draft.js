// A table being edited: its text as the file holds it (fields the editor does not know are kept),
// every change undoable while the editor is open, and the table's check as it stands.
import * as schema from "../schema.js";
import { parts } from "../parts/index.js";

const editable = parts.filter(p => p.editor);
// The kind of part a table's list holds, by the list's name.
const kindOf = key => editable.find(p => p.key === key);

// What a blank playfield starts with: walls, two flippers, a plunger and a drain.
const BLANK = {
  version: 2, name: "New table", description: "", size: [560, 1100],
  walls: [{ points: [[150, 980], [20, 880], [20, 120], [280, 20], [520, 120], [520, 1090]] },
          { points: [[410, 980], [480, 900], [480, 300]] }],
  flippers: [{ side: "left", pivot: [160, 985], length: 95, rest: 28, up: -28 },
             { side: "right", pivot: [400, 985], length: 95, rest: 152, up: 208 }],
  plunger: { x: 500, top: 1000, width: 34 },
  drain: { y: 1080 },
};

// One of the table's parts: the list it is in and where.
const partOf = (kind, index) => ({ kind, index });

class Draft {
  constructor(raw = BLANK) {
    this.raw = structuredClone(raw);
    this.done = [];    // the texts before each change, last first to undo
    this.undone = [];
    this.checked = null;
  }

  // The table as the game would read it: { table, error, warnings }.
  get check() { return (this.checked ??= schema.load(JSON.stringify(this.raw))); }

  text() { return JSON.stringify(this.raw, null, 2); }

  // A change that Undo takes back as one, however many edits `f` makes.
  change(f) {
    this.done.push(JSON.stringify(this.raw));
    this.undone = [];
    this.edit(f);
  }

  // An edit within the change begun last (a drag goes on): nothing more to undo.
  edit(f) {
    f(this.raw);
    this.checked = null;
  }

  undo() { return this.step(this.done, this.undone); }
  redo() { return this.step(this.undone, this.done); }

  step(from, to) {
    if (!from.length) return false;
    to.push(JSON.stringify(this.raw));
    this.raw = JSON.parse(from.pop());
    this.checked = null;
    return true;
  }

  // Every handle of every part: { part, handle } with `handle.at` on the playfield.
  handles() {
    return editable.flatMap(p => {
      const items = p.single ? (this.raw[p.key] ? [this.raw[p.key]] : []) : (Array.isArray(this.raw[p.key]) ? this.raw[p.key] : []);
      return items.flatMap((item, i) => handlesOf(p, item).map(handle => ({ part: partOf(p.key, i), handle })));
    });
  }

  item({ kind, index }) {
    const v = this.raw[kind];
    return Array.isArray(v) ? v[index] : v;
  }

  put({ kind, index }, item) {
    if (Array.isArray(this.raw[kind])) this.raw[kind][index] = item; else this.raw[kind] = item;
  }

  // Moves a part's handle to `point`, within the change begun last.
  drag(part, name, point) {
    const handle = this.handlesOf(part).find(h => h.name === name);
    if (handle) this.edit(() => this.put(part, handle.move(point)));
  }

  handlesOf(part) { return handlesOf(kindOf(part.kind), this.item(part)); }

  // A new part of the kind listed under `key`, placed at `at`; a table of the first version moves
  // on to the one that has the newer kinds. Returns the part.
  add(key, at) {
    const kind = kindOf(key);
    this.change(raw => {
      if ((kind.since ?? 1) > (raw.version ?? 1)) raw.version = kind.since;
      raw[key] = [...(Array.isArray(raw[key]) ? raw[key] : []), kind.editor.make(at)];
    });
    return partOf(key, this.raw[key].length - 1);
  }

  // A part's property set to `value`.
  set(part, name, value) { this.change(() => { this.item(part)[name] = value; }); }

  remove(part) {
    const list = this.raw[part.kind];
    if (!Array.isArray(list)) return false;
    this.change(() => list.splice(part.index, 1));
    return true;
  }

  // The part mirrored left to right across the table's middle, as tables mostly are.
  mirror(part) {
    const width = this.raw.size?.[0] ?? 0, kind = kindOf(part.kind);
    const angles = new Set(kind.editor.props.filter(p => p.type === "angle").map(p => p.name));
    this.change(() => this.put(part, mirrored(this.item(part), width, angles)));
  }
}

// An item's handles; one too broken to have handles yet has none, and the check says what is wrong.
function handlesOf(kind, item) {
  try {
    return kind.editor.handles(item);
  } catch {
    return [];
  }
}

// Points [x, y] across the middle, angles turned about the vertical, and a side the other side.
function mirrored(v, width, angles, name = "") {
  if (angles.has(name) && typeof v === "number") return turned(180 - v);
  if (name === "side" && (v === "left" || v === "right")) return v === "left" ? "right" : "left";
  if (Array.isArray(v) && v.length === 2 && v.every(Number.isFinite)) return [width - v[0], v[1]];
  if (Array.isArray(v)) return v.map(x => mirrored(x, width, angles));
  if (v && typeof v === "object") return Object.fromEntries(Object.entries(v).map(([k, x]) => [k, mirrored(x, width, angles, k)]));
  return v;
}

const turned = a => (a > 360 ? a - 360 : a < -360 ? a + 360 : a);

// The kinds a table can have more of, in the registry's order.
const addable = editable.filter(p => p.editor.make && !p.single).map(p => ({ key: p.key, name: p.name }));

export { Draft, BLANK, addable, kindOf };
