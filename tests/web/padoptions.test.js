import test from "node:test";
import assert from "node:assert/strict";
import { TW, KR, $, run } from "./page.js";
import * as settings from "../../web/js/settings.js";
import { native } from "../../web/js/bridge.js";
import { ACTION_NAMES } from "../../web/js/page/player.js";

const app = TW.app.view;
const press = name => { KR.pad(name, 1); KR.pad(name, 0); };
const row = action => {
  const c = $("bindings").children, at = c.findIndex(el => el.textContent === ACTION_NAMES[action]);
  return { keys: c[at + 1].children.map(b => b.textContent), add: c[at + 2] };
};

test("a button bound by pad says what it replaced, and Undo puts it back", async () => {
  await KR.app.ready;
  $("options-open").click();
  row("left").add.click();
  assert.equal(app.capture, "left");
  press("y");
  assert.equal(app.capture, null);
  assert.equal($("bind-note-text").textContent, "Pad Y now works Left flipper, no longer Nudge up; Pad LB no longer works it (two at most).");
  assert.ok(!$("bind-note").hidden);
  assert.deepEqual([app.settings.pads.left, app.settings.pads.nudgeUp], [["lt", "y"], ["rsu"]]);
  $("bind-undo").click();
  assert.deepEqual([app.settings.pads.left, app.settings.pads.nudgeUp], [["lb", "lt"], ["y", "rsu"]]);
  assert.ok($("bind-note").hidden);
  // A free button costs nothing, so nothing is said.
  row("full").add.click();
  press("down");
  assert.deepEqual(app.settings.pads.full, ["up", "down"]);
  assert.ok($("bind-note").hidden);
});

test("a key and a button of the same letter are told apart", async () => {
  await KR.app.ready;
  $("options-open").click();
  assert.deepEqual(row("nudgeLeft").keys, ["X ✕", "← ✕", "Pad X ✕", "right stick left ✕"]);
});

test("the pad's own full-screen button switches full screen in a game", async () => {
  await KR.app.ready;
  let asked = 0;
  native.full = () => { asked++; return Promise.resolve(true); };
  TW.app.change(s => { s.pads.full = settings.PADS.full; });
  $("options-close").click();
  $("tables").querySelector("button.primary").click();
  run(5);
  press("up");
  assert.equal(asked, 1);
});
