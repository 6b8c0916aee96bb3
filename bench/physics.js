// The physics' cost: ms per tick (median and p99) over a long seeded game of random flipping on
// each shipped table, and on the largest table the table check accepts. Run: node bench/physics.js
import * as schema from "../web/js/schema.js";
import { Game } from "../web/js/game.js";
import { shipped } from "../web/tables/shipped.js";
import { largest } from "./largest.js";

const TICKS = 120 * 60;

function measure(table) {
  const g = new Game(table, { seed: 3 }), times = [];
  let seed = 11;
  const random = () => (seed = (seed * 1103515245 + 12345) % 2147483648) / 2147483648;
  for (let tick = 0; tick < TICKS; tick++) {
    const t = tick % 1500, r = random();
    const start = performance.now();
    g.tick({ left: r < 0.3, right: r > 0.7, pull: t < 100 ? t / 100 : 0 });
    times.push(performance.now() - start);
    if (g.over) break;
  }
  times.sort((a, b) => a - b);
  const at = q => times[Math.min(times.length - 1, Math.floor(q * times.length))].toFixed(3);
  return { median: at(0.5), p99: at(0.99), ticks: times.length };
}

const tables = [...shipped.map(raw => schema.load(JSON.stringify(raw)).table), largest()];
console.log("table".padEnd(24), "ms/tick median", "p99", "ticks");
for (const t of tables) {
  const { median, p99, ticks } = measure(t);
  console.log(t.name.padEnd(24), median.padStart(14), p99.padStart(7), ticks);
}
