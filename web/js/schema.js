// The table file format, in one place. A table is JSON; `load` checks every field and returns
// either a complete table with all defaults filled in, or the first problem found, worded for
// the player. Coordinates are millimetres on the playfield, x to the right and y down the slope;
// angles are degrees, clockwise from the +x axis (y points down).
import { TableError, fail, object, number, text, color, list, choice, score, count, flag } from "./parts/check.js";
import { parts } from "./parts/index.js";
import { RULES } from "./parts/light.js";

const VERSION = 2;       // version 1 tables still load: they have none of the newer parts

const COLORS = {
  background: "#0b1530", playfield: "#13214a", walls: "#9db4ff", ball: "#eef0f8",
  flippers: "#f4c542", bumpers: "#ff5a7a", slings: "#3fd0b0", targets: "#ffa040",
  lanes: "#6fd08c", posts: "#c8d2ff", ramps: "#7ec8ff", lights: "#ff4fd8",
};
const GOALS = ["path", "bumper", "sling", "target", "lane", "spinner", "saucer"];
// The painted playfield's choices: the pattern under the parts, the picture on the backglass,
// and the shape of a rule's inserts where the table wants other than the game's own.
const MOTIFS = ["rays", "stars", "waves", "hills", "checks", "none"];
const EMBLEMS = ["star", "sun", "moon", "beacon", "crown"];
const SHAPES = ["circle", "star", "arrow"];

function table(raw) {
  object(raw, "");
  if (raw.version === undefined) fail("", "the \"version\" field is missing");
  const version = number(raw.version, "version");
  if (version > VERSION)
    fail("version", `this table needs a newer game (table version ${version}, this game reads ${VERSION})`);
  if (version !== 1 && version !== 2) fail("version", `unknown table version ${version}`);

  const name = text(raw.name, "name").trim();
  if (!name) fail("name", "the table needs a name");
  if (!Array.isArray(raw.size) || raw.size.length !== 2) fail("size", "expected [width, height]");
  const size = [number(raw.size[0], "size[0]", { min: 200, max: 4000 }),
                number(raw.size[1], "size[1]", { min: 200, max: 4000 })];

  const ball = object(raw.ball ?? {}, "ball");
  const radius = number(ball.radius, "ball.radius", { min: 4, max: 60, def: 13.5 });
  const colors = {};
  const rawColors = object(raw.colors ?? {}, "colors");
  for (const key of Object.keys(COLORS)) colors[key] = color(rawColors[key], `colors.${key}`, COLORS[key]);

  const out = {
    version, name, size,
    art: art(object(raw.art ?? {}, "art"), colors),
    description: text(raw.description, "description", { def: "", max: 1000 }),
    slope: number(raw.slope, "slope", { min: 1, max: 20, def: 6.5 }),
    maxSpeed: number(raw.maxSpeed, "maxSpeed", { min: 500, max: 12000, def: 9000 }),
    balls: Math.round(number(raw.balls, "balls", { min: 1, max: 9, def: 3 })),
    ball: { radius },
    colors,
  };
  const read = { size, radius, maxSpeed: out.maxSpeed, version };
  for (const part of parts.filter(p => !p.single)) {
    const key = part.key;
    out[key] = version < part.since ? [] : list(raw[key], key, (o, p) => part.fields(object(o, p), p, read), { min: part.min });
    part.whole?.(out[key]);
  }
  out.rules = rules(version >= 2 ? object(raw.rules ?? {}, "rules") : {});
  for (const part of parts.filter(p => p.single)) out[part.key] = part.fields(object(raw[part.key], part.key), part.key, read);

  const drain = object(raw.drain, "drain");
  out.drain = { y: number(drain.y, "drain.y", { min: size[1] / 2, max: size[1] + 50 }) };
  if (out.plunger.top > out.drain.y) fail("plunger.top", "the plunger lies below the drain");
  return out;
}

// The art has no bearing on play, so an old table reads with the game's own choices.
function art(a, colors) {
  const inserts = object(a.inserts ?? {}, "art.inserts");
  for (const k of Object.keys(inserts)) if (!RULES.includes(k)) fail(`art.inserts.${k}`, `expected one of ${RULES.join(", ")}`);
  return {
    motif: choice(a.motif, "art.motif", MOTIFS), emblem: choice(a.emblem, "art.emblem", EMBLEMS),
    accent: color(a.accent, "art.accent", colors.lights), plastics: color(a.plastics, "art.plastics", colors.slings),
    rails: color(a.rails, "art.rails", colors.walls), apron: color(a.apron, "art.apron", "#23262f"),
    card: text(a.card, "art.card", { def: "", max: 120 }),
    inserts: Object.fromEntries(Object.entries(inserts).map(([k, v]) => [k, choice(v, `art.inserts.${k}`, SHAPES)])),
  };
}

function rules(r) {
  const seconds = (v, p, def) => number(v, p, { min: 0, max: 60, def });
  if (r.mode !== undefined && r.modes !== undefined) fail("rules", "has both mode and modes: name the modes in one list");
  const modes = r.modes !== undefined ? list(r.modes, "rules.modes", (o, p) => mode(object(o, p), p))
              : r.mode !== undefined ? [mode(object(r.mode, "rules.mode"), "rules.mode")] : [];
  const jackpot = score(r.jackpot, "rules.jackpot", 20000);
  return {
    ballSave: seconds(r.ballSave, "rules.ballSave", 10),
    multiballSave: seconds(r.multiballSave, "rules.multiballSave", 10),
    tiltWarnings: count(r.tiltWarnings, "rules.tiltWarnings", 0, 5, 2),
    locks: count(r.locks, "rules.locks", 1, 4, 2),
    jackpot,
    jackpotStep: score(r.jackpotStep, "rules.jackpotStep", Math.round(jackpot / 2)),
    skillShot: score(r.skillShot, "rules.skillShot", 5000),
    extraBallAt: count(r.extraBallAt, "rules.extraBallAt", 0, 100, 6),
    combo: seconds(r.combo, "rules.combo", 4),
    bankScore: score(r.bankScore, "rules.bankScore", 1000),
    kickbackScore: score(r.kickbackScore, "rules.kickbackScore", 500),
    skillSeconds: number(r.skillSeconds, "rules.skillSeconds", { min: 1, max: 30, def: 4 }),
    maxMultiplier: count(r.maxMultiplier, "rules.maxMultiplier", 1, 20, 5),
    bonus: bonus(r.bonus === undefined ? {} : object(r.bonus, "rules.bonus")),
    kickbackLit: flag(r.kickbackLit, "rules.kickbackLit", true),
    lockLit: flag(r.lockLit, "rules.lockLit", true),
    modes,
    wizard: r.wizard === undefined ? null : mode(object(r.wizard, "rules.wizard"), "rules.wizard"),
  };
}

function mode(m, p) {
  return {
    name: text(m.name, `${p}.name`, { max: 40 }),
    goal: choice(m.goal, `${p}.goal`, GOALS),
    count: count(m.count, `${p}.count`, 1, 50, 3),
    seconds: number(m.seconds, `${p}.seconds`, { min: 5, max: 300, def: 30 }),
    award: score(m.award, `${p}.award`, 25000),
  };
}

// What each kind of shot adds to the end-of-ball bonus.
const BONUS = { lane: 100, target: 200, path: 500, bank: 1000, saucer: 300, spinner: 10 };
const bonus = b => Object.fromEntries(Object.entries(BONUS).map(([k, def]) => [k, score(b[k], `rules.bonus.${k}`, def)]));

// Rules that later versions added are left out of a table's key while they hold their
// defaults, so that a table's scores and audits outlast the game learning new rules.
const LATER = ["jackpotStep", "bankScore", "kickbackScore", "skillSeconds", "maxMultiplier", "bonus"];
function lasting(r) {
  const plain = rules({ jackpot: r.jackpot }), { modes, wizard, ...kept } = r;
  for (const k of LATER) if (JSON.stringify(r[k]) === JSON.stringify(plain[k])) delete kept[k];
  // One mode and no wizard is how tables were written before there could be more.
  return modes.length < 2 && !wizard ? { ...kept, mode: modes[0] ?? null } : { ...kept, modes, wizard };
}

// What high scores are kept under: the name and a digest of everything that changes play, so an
// edited copy of a table starts a list of its own while a re-saved one keeps its list.
function key(t) {
  const { description, colors, art, ...play } = t;
  const text = JSON.stringify({ ...play, rules: lasting(t.rules) });
  let h = 0x811c9dc5;
  for (let i = 0; i < text.length; i++) h = Math.imul(h ^ text.charCodeAt(i), 0x01000193) >>> 0;
  return `${t.name} #${h.toString(16).padStart(8, "0")}`;
}

// What a table lets pass that a player would miss, in words for its maker.
const warnings = t => parts.filter(p => p.warn && !p.single).flatMap(p => p.warn(t[p.key], t));

// Table text → { table, warnings } or { error }; never throws.
function load(json) {
  let raw;
  try {
    raw = JSON.parse(json);
  } catch (e) {
    return { error: `This table is not valid JSON (${e.message}).` };
  }
  try {
    const t = table(raw);
    return { table: t, warnings: warnings(t) };
  } catch (e) {
    if (e instanceof TableError) return { error: e.message };
    throw e;
  }
}

export { VERSION, COLORS, RULES, GOALS, MOTIFS, EMBLEMS, SHAPES, load, key };
