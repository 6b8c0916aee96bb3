import test from "node:test";
import assert from "node:assert/strict";
import { TW, KR, $, run } from "./page.js";

const app = TW.app.view;
const key = (code, k = "") => globalThis.dispatch("keydown", { code, key: k, repeat: false });
const press = name => { KR.pad(name, 1); KR.pad(name, 0); };

test("Start adds a player during the first ball; players take turns and each enters their initials", async () => {
  await KR.app.ready;
  $("problem").hidden = true;  // as the page's own markup has it
  press("start");  // on the menu: the first table's game
  run(30);
  assert.equal(app.screen, "game");
  key("Digit1");
  run(2);
  assert.deepEqual(TW.app.snapshot().players, [0, 0], "a second player joined");
  assert.match($("hud-ball").textContent, /^Player 1 · Ball 1 of \d$/);
  TW.app.set({ score: 5000 });
  TW.app.finish();
  run(30);
  assert.equal(TW.app.snapshot().player, 2, "the first player's game over, the second is up");
  assert.deepEqual(TW.app.display.lines.slice(0, 2), ["PLAYER 2 UP", "BALL 1"], "the display says whose turn it is");
  run(120);
  assert.match(TW.app.display.lines[0], /^PLAYER 2 {2}BALL 1/, "and keeps saying it beside the score");
  TW.app.set({ score: 7000 });
  TW.app.finish();
  run(30);
  assert.equal($("over-score").textContent, "Player 1: 5,000 · Player 2: 7,000");
  const recap = $("over-recap").children;
  assert.deepEqual(recap.map(el => el.tagName), ["H3", "DL", "H3", "DL"], "a recap for each player");
  assert.deepEqual([recap[0].textContent, recap[3].children[0].textContent, recap[3].children[1].textContent],
                   ["Player 1", "Score", "7,000"]);
  // The first player types theirs; the second turns letters with the flippers and takes them with Start.
  assert.ok(!$("initials").hidden);
  for (const c of "ABC") key(`Key${c}`, c);
  key("Enter");
  await new Promise(r => setTimeout(r, 0));
  assert.ok(!$("initials").hidden, "the second player's turn");
  run(1);
  assert.deepEqual(TW.app.display.lines.slice(0, 2), ["(A) B  C ", "PLAYER 2 INITIALS"], "entered on the display");
  for (const name of ["rb", "rb", "start", "lb", "start", "start"]) press(name);
  await new Promise(r => setTimeout(r, 0));
  const best = Object.values(app.settings.scores)[0].map(s => [s.initials, s.score]);
  assert.deepEqual(best.slice(0, 2), [["CAC", 7000], ["ABC", 5000]]);
  assert.ok($("initials").hidden);
});

test("practice starts with its goal lit and every ball saved, and keeps no score", async () => {
  await KR.app.ready;
  if (app.screen === "game") { key("Escape"); $("to-menu").click(); $("dialog-yes").click(); await new Promise(r => setTimeout(r, 0)); }
  const card = $("tables").children[2];  // Lighthouse: a lock and modes
  card.querySelectorAll("button").find(b => b.textContent === "Practice").click();
  const goals = $("practice-goals").children.map(b => b.textContent);
  assert.deepEqual([goals[0], goals.at(-1)], ["Multiball", "Nothing lit"]);
  assert.ok(goals.some(g => g.startsWith("Mode: ")));
  $("practice-goals").children[0].click();
  run(10);
  assert.equal(app.screen, "game");
  assert.ok(app.game.lockLit && app.game.on("ballSave"));
  const before = JSON.stringify(app.settings.scores);
  TW.app.set({ score: 999999 });
  TW.app.finish();
  run(30);
  assert.ok($("initials").hidden, "no initials for a practice score");
  assert.equal(JSON.stringify(app.settings.scores), before);
});
