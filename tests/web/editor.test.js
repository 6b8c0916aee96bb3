import test from "node:test";
import assert from "node:assert/strict";
import { Draft, BLANK } from "../../web/js/editor/draft.js";
import { shipped } from "../../web/tables/shipped.js";

test("a blank playfield is a table the game can play", () => {
  const { error } = new Draft().check;
  assert.equal(error, undefined);
});

test("edits are undone and redone one change at a time, and fields the editor does not know are kept", () => {
  const d = new Draft({ ...shipped[0], made: { by: "me" } });
  const walls = d.raw.walls.length;
  const first = d.handles().find(h => h.part.kind === "bumpers");
  const cases = [
    ["drag", () => { d.change(() => {}); d.drag(first.part, first.handle.name, [200, 300]); d.drag(first.part, first.handle.name, [210, 310]); },
     () => assert.deepEqual(d.raw.bumpers[first.part.index].at, [210, 310])],
    ["set", () => d.set(first.part, "score", 250), () => assert.equal(d.raw.bumpers[first.part.index].score, 250)],
    ["remove", () => d.remove({ kind: "walls", index: 0 }), () => assert.equal(d.raw.walls.length, walls - 1)],
  ];
  for (const [name, act, holds] of cases) { act(); holds(); assert.equal(d.check.error, undefined, name); }
  const after = d.text();
  for (let i = 0; i < cases.length; i++) assert.ok(d.undo());
  assert.equal(d.undo(), false);
  assert.deepEqual(JSON.parse(d.text()), { ...shipped[0], made: { by: "me" } }, "back to the table as it was, unknown fields too");
  while (d.redo());
  assert.equal(d.text(), after);
});

test("a part mirrored lands across the middle, a flipper on the other side", () => {
  const d = new Draft(BLANK);
  d.mirror({ kind: "flippers", index: 0 });
  const [left, right] = d.raw.flippers;
  assert.equal(left.side, "right");
  assert.deepEqual(left.pivot, [BLANK.size[0] - 160, 985]);
  assert.ok(Math.abs(left.rest - right.rest) < 1e-6 && Math.abs(left.up - right.up) < 1e-6, JSON.stringify(d.raw.flippers));
  d.undo();
  assert.deepEqual(d.raw.flippers, BLANK.flippers);
});

test("the check points at what is wrong as the table stands", () => {
  const d = new Draft(BLANK);
  d.set({ kind: "flippers", index: 0 }, "length", 5);
  assert.match(d.check.error, /^flippers\[0\]\.length/);
});
