// The flipper skills on each shipped table, as timing windows: node bench/skills/report.js
import * as schema from "../../web/js/schema.js";
import { shipped } from "../../web/tables/shipped.js";
import * as moves from "./moves.js";

const ms = ticks => `${Math.round((ticks * 1000) / moves.SECOND)} ms`;
const range = (a, b) => Array.from({ length: b - a + 1 }, (_, i) => a + i);

for (const raw of shipped) {
  const t = schema.load(JSON.stringify(raw)).table;
  const live = range(-12, 8).map(o => moves.liveCatch(t, o));
  const post = range(0, 140).map(d => moves.pass(t, d, 12));
  const taps = range(0, 11).flatMap(wait => range(1, 8).map(hold => moves.pass(t, wait, hold)));
  const drops = range(-4, 4).flatMap(drop => range(1, 12).map(again => moves.heldUp(t, { drop, again })));
  const shots = range(0, 40).map(d => moves.shot(t, 5 * d));
  console.log(`${t.name}
  live catch: ${live.filter(Boolean).length} of ${live.length} timings (-12..+8 ticks), window ${ms(moves.longest(live))}
  held up into a 2 m/s ball: ${moves.heldUp(t) ? "trapped" : "bounces away"}; drop catch: ${drops.filter(Boolean).length} of ${drops.length} drop/raise pairs
  post pass: ${post.filter(Boolean).length} of ${post.length} timings, window ${ms(moves.longest(post))}
  tap pass: ${taps.filter(Boolean).length} of ${taps.length} wait/press pairs
  shot from the cradle: best ${Math.round(Math.max(...shots))} mm/s
  cradle holds 10 s: ${moves.holds(t, 10)}`);
}
