import test from "node:test";
import assert from "node:assert/strict";
import { Draft, BLANK, addable } from "../../web/js/editor/draft.js";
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

test("the editor: a copy of a table, a part dragged and undone, test-played and back, saved to the library", async () => {
  const { TW, KR, $, run } = await import("./page.js");
  const { native } = await import("../../web/js/bridge.js");
  const app = TW.app.view, key = (code, extra = {}) => globalThis.dispatch("keydown", { code, key: "", repeat: false, ...extra });
  await KR.app.ready;
  $("problem").hidden = true;
  const meadow = $("tables").children[0];
  meadow.querySelectorAll("button").find(b => b.textContent === "Edit a copy").click();
  assert.equal(app.screen, "editor");
  assert.equal($("editor-check").textContent.slice(0, 9), "Playable.");
  const marks = $("editor-marks"), bumper = shipped[0].bumpers[0].at, [x, y] = TW.app.renderer.toScreen(...bumper);
  marks.dispatch("pointerdown", { clientX: x, clientY: y, pointerId: 1 });
  assert.equal($("editor-selected").textContent, "bumper 1");
  marks.dispatch("pointermove", { clientX: x + 40, clientY: y });
  marks.dispatch("pointerup");
  key("KeyZ", { ctrlKey: true });
  key("KeyT");
  run(10);
  assert.equal(app.screen, "game", "T plays the table as it stands");
  key("Escape");
  $("to-menu").click();
  $("dialog-yes").click();
  await new Promise(r => setTimeout(r, 0));
  assert.equal(app.screen, "editor", "and the game goes back to the editor");
  let wrote = null;
  native.save = async (name, text) => { wrote = { name, text }; return { file: `${name}.pinball` }; };
  $("editor-save").click();
  await new Promise(r => setTimeout(r, 0));
  assert.equal(wrote.name, "Meadow");
  assert.deepEqual(JSON.parse(wrote.text).bumpers[0].at, bumper, "the drag was undone");
  assert.match(wrote.text, /\n  "name": "Meadow"/, "written for people to read");
  $("editor-done").click();
  assert.equal(app.screen, "menu");
});

test("every kind can be added from the palette, checked as the game would, and undone", () => {
  const d = new Draft(BLANK), kinds = addable.map(k => k.key).filter(key => !(key in BLANK));
  assert.ok(kinds.length >= 8, kinds.join());
  for (const key of kinds) {
    assert.deepEqual(d.add(key, [280, 500]), { kind: key, index: 0 });
    assert.equal(d.check.error, undefined, key);
  }
  for (const key of kinds.reverse()) { d.undo(); assert.equal(d.raw[key], undefined, key); }
});
