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
