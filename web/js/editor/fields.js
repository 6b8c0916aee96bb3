// The table's own fields the editor offers, with the check's ranges and defaults: each is
// { path, type, min, max, def, options } as a part's properties are, `path` naming where it sits;
// a limit or default that hangs on the table is a function of (nothing, the table).
import { COLORS, GOALS } from "../schema.js";

const n = (path, min, max, def) => ({ path, type: "number", min, max, def });
const score = (path, def) => ({ path, type: "score", min: 0, max: 1e6, def });
const rule = (name, min, max, def) => n(["rules", name], min, max, def);
const flag = (path, def) => ({ path, type: "flag", def });

const TABLE = [
  { path: ["name"], type: "text", max: 200 },
  { path: ["description"], type: "text", max: 1000, def: "" },
  n(["size", 0], 200, 4000), n(["size", 1], 200, 4000),
  n(["slope"], 1, 20, 6.5), n(["balls"], 1, 9, 3), n(["ball", "radius"], 4, 60, 13.5), n(["maxSpeed"], 500, 12000, 6000),
  n(["drain", "y"], (o, t) => t.size[1] / 2, (o, t) => t.size[1] + 50),
];

const RULES = [
  rule("ballSave", 0, 60, 10), rule("multiballSave", 0, 60, 10), rule("tiltWarnings", 0, 5, 2), rule("locks", 1, 4, 2),
  score(["rules", "jackpot"], 20000), score(["rules", "jackpotStep"], (o, t) => Math.round(t.rules.jackpot / 2)),
  score(["rules", "skillShot"], 5000), rule("skillSeconds", 1, 30, 4), rule("extraBallAt", 0, 100, 6), rule("combo", 0, 60, 4),
  score(["rules", "bankScore"], 1000), score(["rules", "kickbackScore"], 500), rule("maxMultiplier", 1, 20, 5),
  flag(["rules", "kickbackLit"], true), flag(["rules", "lockLit"], true),
];

const COLOURS = Object.entries(COLORS).map(([k, def]) => ({ path: ["colors", k], type: "color", def }));

// A mode's fields, or the wizard's, under `at` (["rules", "modes", 0] or ["rules", "wizard"]).
const mode = at => [
  { path: [...at, "name"], type: "text", max: 40 },
  { path: [...at, "goal"], type: "choice", options: GOALS },
  n([...at, "count"], 1, 50, 3), n([...at, "seconds"], 5, 300, 30), score([...at, "award"], 25000),
];

// The modes of a table as a list, however it wrote them: a table of one mode may name it alone.
const modesOf = raw => raw.rules?.modes ?? (raw.rules?.mode ? [raw.rules.mode] : []);

const A_MODE = { name: "Mode", goal: "bumper", count: 10, seconds: 30, award: 25000 };
const A_WIZARD = { name: "Wizard", goal: "path", count: 5, seconds: 60, award: 250000 };

export { TABLE, RULES, COLOURS, mode, modesOf, A_MODE, A_WIZARD };
