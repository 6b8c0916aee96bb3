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

  // Ends a change that turned out to change nothing (a click on a handle): nothing to undo.
  settle() {
    if (this.done.at(-1) === JSON.stringify(this.raw)) this.done.pop();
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

  // A part's property set to `value`; undefined takes it out, so the default holds again.
  set(part, name, value) {
    this.change(() => { if (value === undefined) delete this.item(part)[name]; else this.item(part)[name] = value; });
  }

  // A field of the table itself, by its path such as ["rules", "ballSave"]; undefined takes it
  // out, so the default holds again.
  setTable(path, value) {
    this.change(raw => {
      if (path[0] === "rules" && (raw.version ?? 1) < 2) raw.version = 2;  // the first version has no rules
      // A table of one mode may name it alone: a list of them is what the editor changes.
      if (path[1] === "modes" && raw.rules?.mode) { raw.rules.modes = [raw.rules.mode]; delete raw.rules.mode; }
      const last = path.at(-1), holder = path.slice(0, -1).reduce((o, k) => (o[k] && typeof o[k] === "object" ? o[k] : (o[k] = {})), raw);
      if (value === undefined) delete holder[last]; else holder[last] = value;
    });
  }

  remove(part) { return this.removeAll([part]); }

  // Takes the parts out, the one part a table has of a kind (its plunger) staying; returns
  // whether any went.
  removeAll(chosen) {
    const gone = listed(chosen).sort((a, b) => b.index - a.index);
    if (!gone.length) return false;
    this.change(raw => { for (const p of gone) raw[p.kind].splice(p.index, 1); });
    return true;
  }

  // The parts mirrored left to right across the table's middle, as tables mostly are.
  mirror(chosen) {
    const width = this.raw.size?.[0] ?? 0;
    this.transform(chosen, ([x, y]) => [width - x, y], a => 180 - a, true);
  }

  // The parts turned by `degrees` clockwise about the middle of their handles.
  rotate(chosen, degrees) {
    const points = chosen.flatMap(p => this.handlesOf(p).map(h => h.at));
    if (!points.length) return;
    const [cx, cy] = centre(points), c = Math.cos(degrees * Math.PI / 180), s = Math.sin(degrees * Math.PI / 180);
    const round = v => Math.round(v * 100) / 100;
    this.transform(chosen, ([x, y]) => [round(cx + (x - cx) * c - (y - cy) * s), round(cy + (x - cx) * s + (y - cy) * c)], a => a + degrees);
  }

  // The parts moved by [dx, dy], within the change begun last (a drag goes on).
  move(chosen, [dx, dy]) { this.transform(chosen, ([x, y]) => [x + dx, y + dy], a => a, false, false); }

  // Every point of the parts through `point`, their angles through `angle`, their side swapped
  // when `flip`; as a change of its own unless `own` is false.
  transform(chosen, point, angle, flip = false, own = true) {
    const parts = listed(chosen).filter(p => this.item(p));
    if (!parts.length) return;
    const apply = () => {
      for (const p of parts) {
        const angles = new Set(kindOf(p.kind).editor.props.filter(q => q.type === "angle").map(q => q.name));
        this.put(p, turned(mapped(this.item(p), { point, angle, angles, flip }), angles));
      }
    };
    if (own) this.change(apply); else this.edit(apply);
  }

  // Copies of the parts, to paste: [{ kind, item }].
  copy(chosen) { return listed(chosen).filter(p => this.item(p)).map(p => ({ kind: p.kind, item: structuredClone(this.item(p)) })); }

  // The copied parts added to the table, moved by `offset`; returns the new parts.
  paste(copied, [dx, dy]) {
    const kept = copied.filter(c => kindOf(c.kind) && !kindOf(c.kind).single);
    if (!kept.length) return [];
    const added = [];
    this.change(raw => {
      for (const { kind, item } of kept) {
        const since = kindOf(kind).since ?? 1;
        if (since > (raw.version ?? 1)) raw.version = since;
        if (!Array.isArray(raw[kind])) raw[kind] = [];
        raw[kind].push(mapped(structuredClone(item), { point: ([x, y]) => [x + dx, y + dy], angles: new Set() }));
        added.push(partOf(kind, raw[kind].length - 1));
      }
    });
    return added;
  }
}

// The chosen parts that sit in a list, each once.
function listed(chosen) {
  const seen = new Set();
  return chosen.filter(p => p && !kindOf(p.kind)?.single && !seen.has(`${p.kind} ${p.index}`) && seen.add(`${p.kind} ${p.index}`));
}

const centre = points => points.reduce(([x, y], p) => [x + p[0] / points.length, y + p[1] / points.length], [0, 0]);

// An item's handles; one too broken to have handles yet has none, and the check says what is wrong.
function handlesOf(kind, item) {
  try {
    return kind.editor.handles(item);
  } catch {
    return [];
  }
}

// Every point [x, y] of a part through `point`, its angles (by field name) through `angle`, and
// its side the other side when `flip`.
function mapped(v, how, name = "") {
  if (how.angles.has(name) && typeof v === "number") return how.angle(v);
  if (how.flip && name === "side" && (v === "left" || v === "right")) return v === "left" ? "right" : "left";
  if (Array.isArray(v) && v.length === 2 && v.every(Number.isFinite)) return how.point(v);
  if (Array.isArray(v)) return v.map(x => mapped(x, how));
  if (v && typeof v === "object") return Object.fromEntries(Object.entries(v).map(([k, x]) => [k, mapped(x, how, k)]));
  return v;
}

// An item's angles brought back within a turn each way, all by the same turn, so that the
// angles a flipper swings between stay as far apart.
function turned(item, angles) {
  const values = [...angles].map(k => item[k]).filter(Number.isFinite);
  const by = Math.max(...values, 0) > 360 ? -360 : Math.min(...values, 0) < -360 ? 360 : 0;
  if (by) for (const k of angles) if (Number.isFinite(item[k])) item[k] += by;
  return item;
}

// The kinds a table can have more of, in the registry's order.
const addable = editable.filter(p => p.editor.make && !p.single).map(p => ({ key: p.key, name: p.name }));

export { Draft, BLANK, addable, kindOf };
