import test from "node:test";
import assert from "node:assert/strict";
import { KR } from "./page.js";
import { native } from "../../web/js/bridge.js";

test("a storm of folder changes runs one listing at a time, with at most one more waiting", async () => {
  await KR.app.ready;
  let running = 0, most = 0, listings = 0;
  const finish = [];
  native.list = () => {
    listings++;
    most = Math.max(most, ++running);
    return new Promise(resolve => finish.push(() => { running--; resolve([{ file: `T${listings}.pinball`, json: "{}" }]); }));
  };
  const told = Array.from({ length: 50 }, () => KR.tablesChanged());
  while (finish.length) { finish.shift()(); await new Promise(r => setTimeout(r, 0)); }
  await Promise.all(told);
  assert.deepEqual([listings, most], [2, 1]);
});

test("a table the listing had no room for is not broken: it is read when played", async () => {
  const { TW, $, run } = await import("./page.js");
  const { shipped } = await import("../../web/tables/shipped.js");
  await KR.app.ready;
  native.list = async () => [{ file: "Zebra.pinball", json: "" }];
  const asked = [];
  native.table = async file => { asked.push(file); return JSON.stringify({ ...shipped[0], name: "Zebra" }); };
  await KR.tablesChanged();
  const cards = $("tables").children.filter(c => c.dataset.file);
  assert.deepEqual(cards.map(c => [c.className, c.children[2].textContent]), [["card", "Not read yet: it is read when played."]]);
  assert.deepEqual(asked, [], "nothing is read before it is wanted");
  cards[0].querySelectorAll("button.primary")[0].click();
  await new Promise(r => setTimeout(r, 0));
  run(5);
  assert.equal(TW.app.view.screen, "game");
  assert.equal(TW.app.view.game.table.name, "Zebra");
  assert.deepEqual(asked, ["Zebra.pinball"]);
});
