// The most segments the table check lets a hostile file give the physics: zigzag walls filling
// the upper playfield, each as long as it may be, over a plain lower table.
import * as schema from "../web/js/schema.js";
import { fixture } from "../tests/web/fixture.js";

function largest() {
  const raw = fixture({ size: [600, 1200] });
  raw.name = "Largest";
  for (let i = 0; raw.walls.length < 8; i++) {
    const y = 40 + (i % 60) * 10, points = [];
    for (let k = 0; k < 370; k++) points.push([20 + (k * 1.4) % 560, y + (k % 2) * 4]);
    raw.walls.push({ points });
  }
  const { table, error } = schema.load(JSON.stringify(raw));
  if (error) throw new Error(error);
  return table;
}

export { largest };
