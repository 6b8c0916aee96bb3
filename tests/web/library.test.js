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
