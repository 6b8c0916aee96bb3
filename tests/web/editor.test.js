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
  d.mirror([{ kind: "flippers", index: 0 }]);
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

test("the editor: a copy of a table checked, parts chosen, dragged, copied and undone, the rules edited, test-played and back, kept and saved", async () => {
  const { TW, KR, $, run } = await import("./page.js");
  const { native } = await import("../../web/js/bridge.js");
  const { prefs } = await import("../../web/js/page/player.js");
  const app = TW.app.view, key = (code, extra = {}) => globalThis.dispatch("keydown", { code, key: "", repeat: false, ...extra });
  const settle = ms => new Promise(r => setTimeout(r, ms));
  await KR.app.ready;
  $("problem").hidden = true;
  const meadow = $("tables").children[0];
  meadow.querySelectorAll("button").find(b => b.textContent === "Edit a copy").click();
  assert.equal(app.screen, "editor");
  const marks = $("editor-marks"), at = p => TW.app.renderer.toScreen(...p), bumpers = shipped[0].bumpers;
  // Longer flippers close Meadow's centre drain, which the check warns of.
  const [fx, fy] = at(shipped[0].flippers[0].pivot);
  marks.dispatch("pointerdown", { clientX: fx, clientY: fy, pointerId: 1 });
  marks.dispatch("pointerup");
  const props = $("editor-props").children, length = props[props.findIndex(c => c.textContent === "length") + 1];
  length.value = "100";
  length.dispatch("change");
  await settle(300);
  const warning = $("editor-check").children.find(b => /flippers: the tips/.test(b.textContent));
  assert.ok(warning, "the check's warning is listed");
  warning.click();
  assert.match($("editor-selected").textContent, /^2 parts chosen/, "and clicking it chooses the flippers");

  const [x, y] = at(bumpers[0].at);
  marks.dispatch("pointerdown", { clientX: x, clientY: y, pointerId: 1 });
  assert.equal($("editor-selected").textContent, "bumper 1");
  marks.dispatch("pointermove", { clientX: x + 40, clientY: y });
  marks.dispatch("pointerup");
  const [x2, y2] = at(bumpers[1].at);
  marks.dispatch("pointerdown", { clientX: x2, clientY: y2, pointerId: 1, shiftKey: true });
  marks.dispatch("pointerup");
  assert.match($("editor-selected").textContent, /^2 parts chosen/, "Shift adds a part");
  key("KeyC", { ctrlKey: true });
  key("KeyV", { ctrlKey: true });
  key("KeyZ", { ctrlKey: true });
  key("KeyZ", { ctrlKey: true });

  $("editor-tab-table").click();
  const ballSave = $("editor-table").children.findIndex(c => c.textContent === "ballSave");
  const input = $("editor-table").children[ballSave + 1];
  input.value = "61";
  input.dispatch("change");
  input.value = "20";
  input.dispatch("change");
  await settle(1100);
  assert.equal(JSON.parse(prefs().draft.text).rules.ballSave, 20, "the draft is kept while it is unsaved");

  key("KeyT");
  run(10);
  assert.equal(app.screen, "game", "T plays the table as it stands");
  key("Escape");
  $("to-menu").click();
  $("dialog-yes").click();
  await settle(0);
  assert.equal(app.screen, "editor", "and the game goes back to the editor");
  let wrote = null;
  native.save = async (name, text) => { wrote = { name, text }; return { file: `${name}.pinball` }; };
  $("editor-save").click();
  await settle(0);
  const table = JSON.parse(wrote.text);
  assert.equal(wrote.name, "Meadow");
  assert.deepEqual(table.bumpers.map(b => b.at), bumpers.map(b => b.at), "the drag and the paste were undone");
  assert.equal(table.rules.ballSave, 20, "a value beyond the range was refused, one within it kept");
  assert.match(wrote.text, /\n  "name": "Meadow"/, "written for people to read");
  assert.equal(prefs().draft, null, "a saved table leaves no draft");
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

test("operations on chosen parts: each one change, undone at once, and the table still playable", () => {
  const two = [{ kind: "bumpers", index: 0 }, { kind: "bumpers", index: 1 }];
  const start = () => new Draft({ ...BLANK, bumpers: [{ at: [200, 400] }, { at: [300, 400] }] });
  const cases = [
    ["rotate a quarter turn about their middle", d => d.rotate(two, 90), d => assert.deepEqual(d.raw.bumpers.map(b => b.at), [[250, 350], [250, 450]])],
    ["rotate a whole turn in steps", d => { for (let i = 0; i < 24; i++) d.rotate(two, 15); },
     d => d.raw.bumpers.forEach((b, i) => assert.ok(Math.hypot(b.at[0] - [200, 300][i], b.at[1] - 400) < 0.1, JSON.stringify(b.at)))],
    ["rotate a flipper past a whole turn keeps its swing", d => d.rotate([{ kind: "flippers", index: 1 }], 180),
     d => assert.equal(Math.abs(d.raw.flippers[1].up - d.raw.flippers[1].rest), 56)],
    ["mirror both", d => d.mirror(two), d => assert.deepEqual(d.raw.bumpers.map(b => b.at), [[360, 400], [260, 400]])],
    ["move both", d => { d.change(() => {}); d.move(two, [5, -5]); d.move(two, [5, -5]); }, d => assert.deepEqual(d.raw.bumpers[1].at, [310, 390])],
    ["paste copies beside them", d => assert.deepEqual(d.paste(d.copy(two), [20, 20]), [{ kind: "bumpers", index: 2 }, { kind: "bumpers", index: 3 }]),
     d => assert.deepEqual(d.raw.bumpers.slice(2).map(b => b.at), [[220, 420], [320, 420]])],
    ["remove, the plunger staying", d => d.removeAll([two[1], { kind: "plunger", index: 0 }, two[1]]), d => assert.deepEqual(d.raw.bumpers, [{ at: [200, 400] }])],
    ["a rule of the table", d => d.setTable(["rules", "ballSave"], 0), d => assert.equal(d.check.table.rules.ballSave, 0)],
  ];
  for (const [name, act, holds] of cases) {
    const d = start(), before = d.text();
    act(d);
    holds(d);
    assert.equal(d.check.error, undefined, name);
    while (d.undo());
    assert.equal(d.text(), before, name);
  }
});

test("the table's fields: a first-version table moves on for rules, one mode becomes a list, a field taken out takes its default", () => {
  const d = new Draft({ ...BLANK, version: 1, rules: { mode: { name: "Hot", goal: "bumper" } } });
  d.setTable(["rules", "modes", 0, "count"], 7);
  assert.equal(d.raw.version, 2);
  assert.deepEqual(d.raw.rules, { modes: [{ name: "Hot", goal: "bumper", count: 7 }] });
  d.setTable(["rules", "modes"], undefined);
  assert.deepEqual(d.check.table.rules.modes, []);
  d.change(() => {});
  d.settle();
  d.undo();
  assert.equal(d.raw.rules.modes.length, 1, "a change that changed nothing left nothing to undo");
});

test("every field the editor offers takes its range's ends and the check refuses beyond them", async () => {
  const { TABLE, RULES, mode } = await import("../../web/js/editor/fields.js");
  const { kindOf } = await import("../../web/js/editor/draft.js");
  const base = { ...BLANK, rules: { modes: [{ name: "M", goal: "bumper" }], wizard: { name: "W", goal: "path" } } };
  const fields = [...TABLE, ...RULES, ...mode(["rules", "modes", 0]), ...mode(["rules", "wizard"])].filter(f => (f.type === "number" || f.type === "score") && f.path[0] !== "size");
  for (const f of fields) {
    const d = new Draft(base), table = d.check.table, end = v => (typeof v === "function" ? v(null, table) : v);
    for (const [v, ok] of [[end(f.min), true], [end(f.max), true], [end(f.min) - 1, false], [end(f.max) + 1, false]]) {
      // Another field may hang on this one (the plunger's width on the ball's): only this one's own error counts.
      const name = f.path.map(k => (typeof k === "number" ? `[${k}]` : `.${k}`)).join("").slice(1);
      d.setTable(f.path, v);
      assert.equal(!(d.check.error ?? "").startsWith(`${name}:`), ok, `${name} = ${v}: ${d.check.error}`);
      d.undo();
    }
  }
  for (const key of ["bumpers", "flippers", "kickbacks"]) {
    const d = new Draft({ ...BLANK, bumpers: [{ at: [280, 500] }], kickbacks: [{ at: [60, 900] }] }), part = { kind: key, index: 0 };
    for (const p of kindOf(key).editor.props.filter(p => p.type === "number")) {
      const end = v => (typeof v === "function" ? v(d.item(part), d.check.table) : v);
      d.set(part, p.name, end(p.max));
      assert.equal(d.check.error, undefined, `${key}.${p.name}`);
      d.set(part, p.name, end(p.max) + 1);
      assert.match(d.check.error, new RegExp(`^${key}\\[0\\]\\.${p.name}`));
      d.undo(); d.undo();
    }
  }
});

test("the editor's own checks: each raised by a table that has the fault and by none that lacks it", async () => {
  const { findings, played, roll, resting, unmade } = await import("../../web/js/editor/checks.js");
  const run = g => { let r; while (!(r = g.next()).done); return r.value; };
  const found = raw => { const d = new Draft(raw); return [...findings(d.check, d.raw), ...(d.check.table ? run(played(d.check.table)) : [])]; };
  const closed = { ...BLANK, walls: [{ points: [[150, 980], [20, 880], [20, 120], [520, 120], [520, 1090]] }, BLANK.walls[1]] };
  const cases = [
    ["outside the walls", { ...BLANK, posts: [{ at: [545, 500] }] }, /^posts\[0\] lies outside the walls/, [{ kind: "posts", index: 0 }]],
    ["overlapping", { ...BLANK, bumpers: [{ at: [200, 400] }, { at: [230, 400] }] }, /^bumpers\[0\] and bumpers\[1\] overlap/, [{ kind: "bumpers", index: 0 }, { kind: "bumpers", index: 1 }]],
    ["a closed plunger lane", closed, /^plunger: a ball shot/, []],
    ["a centre drain too narrow", { ...BLANK, flippers: BLANK.flippers.map(f => ({ ...f, length: 125 })) }, /^flippers: the tips/, [{ kind: "flippers", index: 0 }, { kind: "flippers", index: 1 }]],
  ];
  assert.deepEqual(found(BLANK), []);
  assert.deepEqual(found({ ...BLANK, bumpers: [{ at: [200, 400] }, { at: [300, 400] }], posts: [{ at: [100, 500] }] }), []);
  for (const [name, raw, text, parts] of cases) {
    const f = found(raw);
    assert.equal(f.length, 1, `${name}: ${JSON.stringify(f)}`);
    assert.match(f[0].text, text, name);
    assert.deepEqual(f[0].parts, parts, name);
  }
  assert.deepEqual(found({ ...BLANK, flippers: [{ ...BLANK.flippers[0], length: 5 }, BLANK.flippers[1]] })[0],
                   { text: "flippers[0].length: expected a number from 20 to 400, found 5", parts: [{ kind: "flippers", index: 0 }], error: true });
  const spots = v => run(v.next ? v : resting(new Draft(v).check.table));
  assert.deepEqual(spots(BLANK), [], "balls let go on the blank table all drain");
  const cup = spots({ ...BLANK, walls: [...BLANK.walls, { points: [[230, 400], [280, 450], [330, 400]] }] });
  assert.equal(cup.length, 1, JSON.stringify(cup));
  assert.ok(Math.abs(cup[0].at[0] - 280) < 5 && cup[0].at[1] > 400 && cup[0].at[1] < 450, "a ball rests in a cup of walls");
  const paths = mouth => { const d = new Draft({ ...BLANK, paths: [{ mouth, points: [[mouth[0][0] + 20, mouth[0][1] + 40], [mouth[0][0] + 20, mouth[0][1] + 60]] }] }); return d.check.error ?? spots(unmade(d.check.table)); };
  assert.deepEqual(paths([[40, 1010], [80, 1010]]), [{ text: "paths[0] (the ramp): no flipper's shot makes it", parts: [{ kind: "paths", index: 0 }] }],
                   "a ramp behind the left flipper's wall");
  assert.deepEqual(spots(unmade(new Draft(shipped[1]).check.table)), [], "every shot of a shipped table is made");
  const trail = roll(new Draft(BLANK).check.table, [280, 200]);
  assert.ok(trail.at(-1)[1] > 1000, "a ball let go above the drain rolls down into it");
});

test("a library table in the editor: changed on disk it is offered again, and a kept draft is offered on the menu", async () => {
  const { TW, KR, $ } = await import("./page.js");
  const { native } = await import("../../web/js/bridge.js");
  const { prefs } = await import("../../web/js/page/player.js");
  const app = TW.app.view, settle = ms => new Promise(r => setTimeout(r, ms));
  await KR.app.ready;
  const mine = { ...BLANK, name: "Mine" };
  let onDisk = JSON.stringify(mine, null, 2);
  native.list = async () => [{ file: "Mine.pinball", json: onDisk }];
  await KR.tablesChanged();
  const card = $("tables").children.find(c => c.dataset.file === "Mine.pinball");
  card.querySelectorAll("button").find(b => b.textContent === "Edit").click();
  assert.equal(app.screen, "editor");
  assert.equal($("editor-show").hidden, false, "a library table's file can be shown");

  await KR.tablesChanged();
  assert.equal($("dialog").hidden, true, "the file as it was opened is not offered");
  onDisk = JSON.stringify({ ...mine, name: "Mine by hand" });
  await KR.tablesChanged();
  await settle(0);
  assert.match($("dialog-text").textContent, /^Mine\.pinball was changed outside the editor\. Load it\?/);
  $("dialog-yes").click();
  await settle(0);
  assert.match($("editor-title").textContent, /^Editor: Mine by hand$/, "loaded, and nothing unsaved");

  globalThis.dispatch("keydown", { code: "KeyZ", key: "", repeat: false, ctrlKey: true });
  assert.match($("editor-title").textContent, /^Editor: Mine \*$/, "Undo brings back what it replaced");
  await settle(1100);
  assert.equal(JSON.parse(prefs().draft.text).name, "Mine");
  assert.equal(prefs().draft.file, "Mine.pinball");
  $("editor-done").click();
  $("dialog-yes").click();
  await settle(0);
  assert.equal(app.screen, "menu");
  assert.equal(prefs().draft, null, "left with Done, the draft goes");

  prefs().draft = { text: JSON.stringify({ ...mine, name: "Unsaved" }), file: null };
  $("options-open").click();
  globalThis.dispatch("keydown", { code: "Escape", key: "", repeat: false });
  assert.equal(app.screen, "menu");
  assert.equal($("editor-resume").hidden, false);
  assert.equal($("editor-resume").textContent, 'Go on editing "Unsaved"');
  $("editor-resume").click();
  assert.match($("editor-title").textContent, /^Editor: Unsaved \*$/, "the draft, still unsaved");
  $("editor-done").click();
  $("dialog-yes").click();
  await settle(0);
});

test("a part's body chosen and dragged moves the part whole, snapped to the grid", async () => {
  const { TW, KR, $ } = await import("./page.js");
  const { native } = await import("../../web/js/bridge.js");
  await KR.app.ready;
  $("new-table").click();
  const marks = $("editor-marks"), r = TW.app.renderer, [x, y] = r.toScreen(20, 500), mm = r.view.scale / r.view.ratio;
  marks.dispatch("pointerdown", { clientX: x, clientY: y, pointerId: 1 });
  assert.equal($("editor-selected").textContent, "wall 1");
  marks.dispatch("pointermove", { clientX: x + 31 * mm, clientY: y - 9 * mm });
  marks.dispatch("pointerup");
  let wrote = null;
  native.save = async (name, text) => { wrote = text; return { file: `${name}.pinball` }; };
  $("editor-save").click();
  await new Promise(r => setTimeout(r, 0));
  assert.deepEqual(JSON.parse(wrote).walls[0].points, BLANK.walls[0].points.map(([px, py]) => [px + 30, py - 10]));
  assert.deepEqual(JSON.parse(wrote).walls[1], BLANK.walls[1]);
  $("editor-done").click();
});
