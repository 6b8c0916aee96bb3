// The score displays while no game runs: the menu's follows the table in front, and the table's
// own goes round its loop once a game is over.
import test from "node:test";
import assert from "node:assert/strict";
import { TW, KR, $, run } from "./page.js";

const app = TW.app.view;
const cardButton = (i, label) => $("tables").children[i].querySelectorAll("button").find(b => b.textContent === label);

test("the menu's display shows the table whose card has the focus, with its high scores", async () => {
  await KR.app.ready;
  TW.app.change(s => { s.scores["Night Owl"] = [{ score: 4200, date: "d", initials: "OWL" }]; });
  run(2);
  assert.equal(TW.app.marquee.lines[0], "MEADOW", "the first table, before any card is chosen");
  cardButton(1, "Play").focus();
  globalThis.dispatch("pointermove");
  run(2);
  assert.equal(TW.app.marquee.lines[0], "NIGHT OWL");
  assert.ok(TW.app.marquee.loop.pages.some(p => p.lines[0] === "GRAND CHAMPION OWL"));
  const loop = TW.app.marquee.loop;
  globalThis.dispatch("pointermove");
  run(2);
  assert.equal(TW.app.marquee.loop, loop, "a moving mouse leaves the loop going round");
});

test("after a game of two the display tells both scores, then goes round the table's loop with them", async () => {
  await KR.app.ready;
  cardButton(0, "Play").click();
  run(2);
  globalThis.dispatch("keydown", { code: "Digit1", key: "1", repeat: false });
  run(2);
  assert.equal(TW.app.snapshot().players.length, 2);
  TW.app.set({ score: 1500 });
  for (let turn = 0; turn < 2 && app.screen === "game" && !app.game.over; turn++) {
    TW.app.finish();
    run(600);
  }
  assert.ok(app.game.over);
  const d = TW.app.display;
  assert.equal(app.screen, "game");
  globalThis.dispatch("keydown", { code: "Enter", key: "Enter", repeat: false });  // player 1's initials
  await new Promise(setImmediate);
  run(2);
  assert.ok(d.loop, "the loop waits behind the game's end");
  assert.deepEqual(d.loop.pages.at(-1).lines, ["LAST GAME", "PLAYER 1 1,500", "PLAYER 2     0"]);
});
