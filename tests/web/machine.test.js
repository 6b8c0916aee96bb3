import test from "node:test";
import assert from "node:assert/strict";
import { TW, KR, $, run } from "./page.js";

const app = TW.app.view;
const buttons = root => root.querySelectorAll("button");

test("the operator's settings chosen in Options hold for the next game", async () => {
  await KR.app.ready;
  $("options-open").click();
  assert.equal(app.screen, "options");
  const choose = label => {
    const rows = $("machine").children;
    const at = rows.findIndex(el => el.textContent === label);
    return name => buttons(rows[at + 1]).find(b => b.textContent === name).click();
  };
  choose("Balls per game")("5");
  choose("Ball save")("Off");
  choose("Tilt sensitivity")("High");
  assert.deepEqual(app.settings.machine, { balls: 5, ballSave: "off", tilt: "high", match: "on", replay: "auto" });
  const on = buttons($("machine")).filter(b => b.className === "on").map(b => b.textContent);
  assert.deepEqual(on, ["5", "Off", "High", "On", "Following the high scores"], "the chosen ones are marked");
  $("options-close").click();
  $("tables").querySelector("button.primary").click();
  run(5);
  assert.equal(app.game.balls, 5);
  assert.equal($("hud-ball").textContent, "Ball 1 of 5");
  assert.equal(app.game.on("ballSave"), false);
});

test("a fixed replay score is set on a table's statistics screen and earns the extra ball there", async () => {
  await KR.app.ready;
  if (app.screen !== "menu") { TW.app.finish(); run(400); $("over-menu").click(); }
  $("options-open").click();
  const rows = $("machine").children, at = rows.findIndex(el => el.textContent === "Replay score");
  buttons(rows[at + 1]).find(b => b.textContent.startsWith("Fixed")).click();
  $("options-close").click();
  const card = $("tables").children[0], open = label => card.querySelectorAll("button").find(b => b.textContent === label).click();
  open("Statistics");
  assert.ok(!$("stats-replay-steps").hidden);
  assert.equal($("stats-replay-score").textContent, "not set yet");
  $("replay-higher").click();
  $("replay-higher").click();
  assert.equal($("stats-replay-score").textContent, "200,000, fixed");
  $("stats-close").click();
  open("Play");
  run(2);
  const extra = app.game.extra;
  TW.app.set({ score: 199990 });
  run(3);
  assert.equal(app.game.extra, extra, "not yet");
  TW.app.hit({ type: "bumper", index: 0 });
  run(3);
  assert.equal(app.game.extra, extra + 1, "the replay at the fixed score");
  assert.equal(TW.app.display.lines[0], "REPLAY");
});
