// The flipper skills of a real machine, played over the page's physics on each shipped table.
import test from "node:test";
import assert from "node:assert/strict";
import * as schema from "../../web/js/schema.js";
import { shipped } from "../../web/tables/shipped.js";
import * as moves from "../../bench/skills/moves.js";

const range = (a, b) => Array.from({ length: b - a + 1 }, (_, i) => a + i);
const ms = ticks => (ticks * 1000) / moves.SECOND;

// Each skill: whether a table's physics allows it, and the figure to show when it does not.
const SKILLS = {
  "a cradled ball stays put for 10 s": t => [moves.holds(t, 10), "it rolled off"],
  "a shot from the cradle leaves at 5 to 8 m/s": t => {
    const best = Math.max(...range(0, 40).map(d => moves.shot(t, 5 * d)));
    return [best >= 5000 && best <= 8000, `${Math.round(best)} mm/s`];
  },
  "holding the flipper up into a 2 m/s ball does not trap it": t => [!moves.heldUp(t), "trapped"],
  "a drop catch traps that ball": t => {
    const pairs = range(-4, 4).flatMap(drop => range(1, 12).map(again => moves.heldUp(t, { drop, again })));
    return [pairs.some(Boolean), "no drop and raise again caught it"];
  },
  "a tap pass sends a cradled ball to the other flipper": t => {
    const pairs = range(0, 11).flatMap(wait => range(1, 8).map(hold => moves.pass(t, wait, hold)));
    return [pairs.some(Boolean), "no wait and press did"];
  },
  "a live catch within 20 ms of contact, not 40 ms early or late": t => {
    const at = o => moves.liveCatch(t, o), window = range(-2, 2).some(at);
    return [window && !at(-5) && !at(5), `within ${window}, 40 ms early ${at(-5)}, late ${at(5)}`];
  },
  "a post pass works over 30 ms of flip timings": t => {
    const run = moves.longest(range(0, 140).map(d => moves.pass(t, d, 12)));
    return [ms(run) >= 30, `${ms(run).toFixed(0)} ms`];
  },
};

// Skills the physics does not give yet, kept apart so the rest stay held.
const OPEN = ["a live catch within 20 ms of contact, not 40 ms early or late", "a post pass works over 30 ms of flip timings"];

for (const raw of shipped) {
  const t = schema.load(JSON.stringify(raw)).table;
  test(`${t.name}: the flipper skills`, () => {
    for (const [skill, check] of Object.entries(SKILLS)) {
      if (OPEN.includes(skill)) continue;
      const [ok, figure] = check(t);
      assert.ok(ok, `${skill} (${figure})`);
    }
  });
  test(`${t.name}: skills not given yet`, { todo: OPEN.join("; ") }, () => {
    for (const skill of OPEN) assert.ok(SKILLS[skill](t)[0], `${skill} (${SKILLS[skill](t)[1]})`);
  });
}
