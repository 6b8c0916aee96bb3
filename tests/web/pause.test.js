import test from "node:test";
import assert from "node:assert/strict";
import { TW, KR, $, document, run } from "./page.js";

const app = TW.app.view;
const key = code => globalThis.dispatch("keydown", { code, key: "", repeat: false });

// A fresh game of the first shipped table, running.
async function playing() {
  await KR.app.ready;
  if (app.screen === "game") { key("Escape"); $("to-menu").click(); $("dialog-yes").click(); await new Promise(r => setTimeout(r, 0)); }
  $("tables").querySelector("button.primary").click();
  run(30);
  assert.equal(app.screen, "game");
  assert.ok(app.game.ticks > 0 && !app.paused);
}

test("the game pauses when the player is taken away from it, and waits until resumed", async () => {
  const cases = [
    ["the window loses focus", () => globalThis.dispatch("blur"), true],
    ["the window is hidden", () => { document.hidden = true; document.dispatch("visibilitychange"); document.hidden = false; }, true],
    ["the controller goes", () => KR.padGone(), true],
    ["Escape", () => key("Escape"), true],
    ["the window is shown again", () => document.dispatch("visibilitychange"), false],
  ];
  for (const [what, happen, pauses] of cases) {
    await playing();
    happen();
    assert.equal(app.paused, pauses, what);
    assert.equal($("paused").hidden, !pauses, what);
    const ticks = app.game.ticks;
    run(30);
    assert.equal(app.game.ticks > ticks, !pauses, `${what}: the game ${pauses ? "stands" : "goes on"}`);
    if (!pauses) continue;
    $("resume").click();
    run(30);
    assert.ok(!app.paused && app.game.ticks > ticks, `${what}: resumed`);
  }
});
