import test from "node:test";
import assert from "node:assert/strict";
import * as schema from "../../web/js/schema.js";
import { parts, feel } from "../../web/js/parts/index.js";
import { shipped } from "../../web/tables/shipped.js";

const load = raw => schema.load(JSON.stringify(raw));
const tables = shipped.map(raw => ({ raw, table: load(raw).table }));
const items = (part, t) => (part.single ? [t[part.key]] : t[part.key]);
const at = (part, i) => (part.single ? part.key : `${part.key}[${i}]`);
// A copy of the raw table with one item of a kind replaced.
const withItem = (raw, part, i, item) => {
  const copy = structuredClone(raw);
  if (part.single) copy[part.key] = item; else copy[part.key][i] = item;
  return copy;
};
const close = (a, b) => Math.abs(a - b) < 1e-9;
const same = (a, b) => (typeof a === "number" ? close(a, b) : Array.isArray(a) ? a.every((x, i) => same(x, b[i]))
                        : a && typeof a === "object" ? Object.keys(a).every(k => same(a[k], b[k])) : a === b);

test("every kind of part says how it is read, built or drawn, and edited, and every shipped table has each", () => {
  for (const p of parts) {
    assert.ok(p.name && p.key && typeof p.fields === "function", p.name);
    assert.ok(p.draw || p.still, `${p.name} is drawn`);
    assert.ok(typeof p.editor?.handles === "function" && Array.isArray(p.editor.props), `${p.name} can be edited`);
    assert.ok(tables.some(({ table }) => items(p, table).length), `${p.name} is on a shipped table`);
  }
  assert.equal(new Set(parts.map(p => p.key)).size, parts.length);
});

test("a part's handles read its points, and moving one gives an item the table check takes, with the handle where it was put", () => {
  for (const { raw, table } of tables)
    for (const part of parts)
      items(part, table).forEach((item, i) => {
        const handles = part.editor.handles(item);
        assert.ok(handles.length, `${at(part, i)} has a handle`);
        for (const h of handles) {
          assert.ok(same(h.move(h.at), item), `${table.name} ${at(part, i)} ${h.name} moved onto itself`);
          const to = [h.at[0] + 3, h.at[1] - 2], { table: moved, error } = load(withItem(raw, part, i, h.move(to)));
          assert.equal(error, undefined, `${table.name} ${at(part, i)} ${h.name}`);
          const back = part.editor.handles(items(part, moved)[i]).find(x => x.name === h.name);
          assert.ok(same(back.at, to), `${table.name} ${at(part, i)} ${h.name}: ${back.at} for ${to}`);
        }
        assert.ok(same(item, items(part, table)[i]), "the handles left the item as it was");
      });
});

// A value of `v` for the prop, or the prop's bound, resolved for the item on its table.
const resolve = (v, item, table) => (typeof v === "function" ? v(item, table) : v);

test("the properties an editor offers have the table check's ranges, choices and defaults", () => {
  const { raw, table } = tables[2];
  for (const part of parts) {
    const item = items(part, table)[0], path = `${at(part, 0)}`;
    const read = (name, value) => {
      const changed = { ...item, [name]: value };
      if (value === undefined) delete changed[name];
      const { table: t, error } = load(withItem(raw, part, 0, changed));
      return error ?? items(part, t)[0][name];
    };
    for (const p of part.editor.props) {
      const where = `${path}.${p.name}`;
      if (["number", "angle", "score"].includes(p.type)) {
        const min = resolve(p.min ?? 0, item, table), max = resolve(p.max ?? 1e6, item, table);
        for (const v of [min - 1, max + 1]) assert.equal(read(p.name, v), `${where}: expected a number from ${min} to ${max}, found ${v}`);
        if (p.def !== undefined) assert.equal(read(p.name, undefined), resolve(p.def, item, table), where);
      } else if (p.type === "choice") {
        for (const v of p.options) assert.ok(read(p.name, v) === v || /^flippers/.test(read(p.name, v)), `${where} takes ${v}`);
        assert.match(String(read(p.name, "no such")), new RegExp(`^${where.replace(/[[\]]/g, "\\$&")}: expected`));
      } else if (p.type === "text") {
        assert.equal(read(p.name, "x".repeat(p.max + 1)), `${where}: longer than ${p.max} characters`);
        assert.equal(read(p.name, undefined), p.def, where);
      } else assert.fail(`${where}: a property of unknown type ${p.type}`);
    }
  }
});

test("a bumper rumbles both sides alike, a slingshot its own side more, a kickback hard, and a lane not at all", () => {
  const t = tables[0].table, left = t.slings.findIndex(s => s.points[0][0] < t.size[0] / 2);
  const right = t.slings.findIndex(s => s.points[0][0] >= t.size[0] / 2);
  assert.deepEqual(feel({ type: "bumper", index: 0, force: 0.5 }, t), [0.55, 0.55, 70]);
  const [l, r] = feel({ type: "sling", index: left, force: 1 }, t), [l2, r2] = feel({ type: "sling", index: right, force: 1 }, t);
  assert.ok(l > r && r2 > l2, "the slingshot's own side");
  assert.deepEqual(feel({ type: "kickback", index: 0 }, t), [0.9, 0.9, 120]);
  assert.equal(feel({ type: "lane", index: 0 }, t), null);
});

test("every kind an editor can add makes a part the table check takes", () => {
  for (const part of parts.filter(p => p.editor?.make)) {
    const raw = { ...JSON.parse(JSON.stringify(shipped[2])) };
    const item = part.editor.make([300, 500]);
    raw[part.key] = part.single ? item : [...(raw[part.key] ?? []), item];
    const { error } = schema.load(JSON.stringify(raw));
    assert.equal(error, undefined, part.name);
  }
});
