// The table file format, in one place. A table is JSON; `load` checks every field and returns
// either a complete table with all defaults filled in, or the first problem found, worded for
// the player. Coordinates are millimetres on the playfield, x to the right and y down the slope;
// angles are degrees, clockwise from the +x axis (y points down).
const VERSION = 2;       // version 1 tables still load: they have none of the newer parts
const MAX_ITEMS = 500;   // per list: keeps a hostile file from stalling the physics
const MAX_POINTS = 400;  // per polyline

const COLORS = {
  background: "#0b1530", playfield: "#13214a", walls: "#9db4ff", ball: "#eef0f8",
  flippers: "#f4c542", bumpers: "#ff5a7a", slings: "#3fd0b0", targets: "#ffa040",
  lanes: "#6fd08c", posts: "#c8d2ff", ramps: "#7ec8ff", lights: "#ff4fd8",
};
// What a light can show: the rule it is tied to.
const RULES = ["ballSave", "kickback", "lock", "multiball", "jackpot", "extraBall", "mode", "skillShot", "combo"];
const GOALS = ["path", "bumper", "sling", "target", "lane", "spinner", "saucer"];

class TableError extends Error {}

function fail(path, what) {
  throw new TableError(path ? `${path}: ${what}` : what);
}

const isObject = v => v !== null && typeof v === "object" && !Array.isArray(v);

function object(v, path) {
  if (!isObject(v)) fail(path, "expected an object");
  return v;
}

function number(v, path, { min = -Infinity, max = Infinity, def } = {}) {
  if (v === undefined && def !== undefined) return def;
  if (typeof v !== "number" || !Number.isFinite(v)) fail(path, "expected a number");
  if (v < min || v > max) fail(path, `expected a number from ${min} to ${max}, found ${v}`);
  return v;
}

function text(v, path, { def, max = 200 } = {}) {
  if (v === undefined && def !== undefined) return def;
  if (typeof v !== "string") fail(path, "expected a text");
  if (v.length > max) fail(path, `longer than ${max} characters`);
  return v;
}

function color(v, path, def) {
  if (v === undefined) return def;
  if (typeof v !== "string" || !/^#([0-9a-f]{3}|[0-9a-f]{6})$/i.test(v))
    fail(path, "expected a colour such as \"#ff8800\"");
  return v;
}

function list(v, path, item, { min = 0, def = [] } = {}) {
  if (v === undefined && min === 0) return def;
  if (!Array.isArray(v)) fail(path, "expected a list");
  if (v.length < min) fail(path, `needs at least ${min} entr${min === 1 ? "y" : "ies"}`);
  if (v.length > MAX_ITEMS) fail(path, `more than ${MAX_ITEMS} entries`);
  return v.map((x, i) => item(x, `${path}[${i}]`));
}

// Points must lie on the playfield, with a margin for walls drawn along its edge.
function point(v, path, size) {
  if (!Array.isArray(v) || v.length !== 2 || !v.every(n => typeof n === "number" && Number.isFinite(n)))
    fail(path, "expected a point [x, y] of two numbers");
  const [x, y] = v;
  if (x < -50 || y < -50 || x > size[0] + 50 || y > size[1] + 50)
    fail(path, `point [${x}, ${y}] lies outside the table`);
  return [x, y];
}

function points(v, path, size, min) {
  if (!Array.isArray(v)) fail(path, "expected a list of points");
  if (v.length < min) fail(path, `needs at least ${min} points`);
  if (v.length > MAX_POINTS) fail(path, `more than ${MAX_POINTS} points`);
  return v.map((p, i) => point(p, `${path}[${i}]`, size));
}

function distinct(a, b, path) {
  if (a[0] === b[0] && a[1] === b[1]) fail(path, "its two ends are the same point");
}

function table(raw) {
  object(raw, "");
  if (raw.version === undefined) fail("", "the \"version\" field is missing");
  const version = number(raw.version, "version");
  if (version > VERSION)
    fail("version", `this table needs a newer game (table version ${version}, this game reads ${VERSION})`);
  if (version !== 1 && version !== 2) fail("version", `unknown table version ${version}`);
  const v2 = version >= 2;

  const name = text(raw.name, "name").trim();
  if (!name) fail("name", "the table needs a name");
  if (!Array.isArray(raw.size) || raw.size.length !== 2) fail("size", "expected [width, height]");
  const size = [number(raw.size[0], "size[0]", { min: 200, max: 4000 }),
                number(raw.size[1], "size[1]", { min: 200, max: 4000 })];

  const ball = object(raw.ball ?? {}, "ball");
  const radius = number(ball.radius, "ball.radius", { min: 4, max: 60, def: 13.5 });
  const P = (v, p) => point(v, p, size);

  const colors = {};
  const rawColors = object(raw.colors ?? {}, "colors");
  for (const key of Object.keys(COLORS)) colors[key] = color(rawColors[key], `colors.${key}`, COLORS[key]);

  const out = {
    version, name, size,
    description: text(raw.description, "description", { def: "", max: 1000 }),
    slope: number(raw.slope, "slope", { min: 1, max: 20, def: 6.5 }),
    maxSpeed: number(raw.maxSpeed, "maxSpeed", { min: 500, max: 12000, def: 6000 }),
    balls: Math.round(number(raw.balls, "balls", { min: 1, max: 9, def: 3 })),
    ball: { radius },
    colors,
    walls: list(raw.walls, "walls", (w, p) => {
      object(w, p);
      return {
        points: points(w.points, `${p}.points`, size, 2),
        thickness: number(w.thickness, `${p}.thickness`, { min: 0, max: 40, def: 4 }),
        bounce: number(w.bounce, `${p}.bounce`, { min: 0, max: 1, def: 0.45 }),
      };
    }, { min: 1 }),
    posts: list(raw.posts, "posts", (o, p) => {
      object(o, p);
      return { at: P(o.at, `${p}.at`), radius: number(o.radius, `${p}.radius`, { min: 1, max: 100, def: 6 }),
               bounce: number(o.bounce, `${p}.bounce`, { min: 0, max: 1, def: 0.6 }) };
    }),
    bumpers: list(raw.bumpers, "bumpers", (o, p) => {
      object(o, p);
      return { at: P(o.at, `${p}.at`), radius: number(o.radius, `${p}.radius`, { min: 5, max: 150, def: 28 }),
               kick: number(o.kick, `${p}.kick`, { min: 0, max: 5000, def: 1100 }),
               score: Math.round(number(o.score, `${p}.score`, { min: 0, max: 1e6, def: 100 })) };
    }),
    slings: list(raw.slings, "slings", (o, p) => {
      object(o, p);
      const pts = points(o.points, `${p}.points`, size, 3);
      if (pts.length !== 3) fail(`${p}.points`, "a slingshot is a triangle of exactly 3 points");
      distinct(pts[0], pts[1], `${p}.points`);
      return { points: pts, kick: number(o.kick, `${p}.kick`, { min: 0, max: 5000, def: 900 }),
               score: Math.round(number(o.score, `${p}.score`, { min: 0, max: 1e6, def: 10 })) };
    }),
    targets: list(raw.targets, "targets", (o, p) => {
      object(o, p);
      const kind = o.kind ?? "stand";
      if (kind !== "drop" && kind !== "stand") fail(`${p}.kind`, "expected \"drop\" or \"stand\"");
      const from = P(o.from, `${p}.from`), to = P(o.to, `${p}.to`);
      distinct(from, to, p);
      return { kind, from, to, bank: text(o.bank, `${p}.bank`, { def: "" }),
               score: Math.round(number(o.score, `${p}.score`, { min: 0, max: 1e6, def: kind === "drop" ? 250 : 500 })) };
    }),
    lanes: list(raw.lanes, "lanes", (o, p) => {
      object(o, p);
      const kind = v2 ? choice(o.kind, `${p}.kind`, ["rollover", "inlane", "outlane"]) : "rollover";
      return { kind, at: P(o.at, `${p}.at`), radius: number(o.radius, `${p}.radius`, { min: 3, max: 100, def: 10 }),
               group: text(o.group, `${p}.group`, { def: "" }),
               score: Math.round(number(o.score, `${p}.score`, { min: 0, max: 1e6, def: kind === "rollover" ? 50 : 500 })) };
    }),
    gates: list(raw.gates, "gates", (o, p) => {
      object(o, p);
      const from = P(o.from, `${p}.from`), to = P(o.to, `${p}.to`);
      distinct(from, to, p);
      return { from, to };
    }),
    flippers: list(raw.flippers, "flippers", (o, p) => {
      object(o, p);
      if (o.side !== "left" && o.side !== "right") fail(`${p}.side`, "expected \"left\" or \"right\"");
      const rest = number(o.rest, `${p}.rest`, { min: -360, max: 360 });
      const up = number(o.up, `${p}.up`, { min: -360, max: 360 });
      if (rest === up || Math.abs(rest - up) > 180) fail(p, "\"rest\" and \"up\" must differ by 180 degrees at most");
      const length = number(o.length, `${p}.length`, { min: 20, max: 400 });
      const base = number(o.base, `${p}.base`, { min: 2, max: 60, def: 11 });
      const tip = number(o.tip, `${p}.tip`, { min: 1, max: 60, def: 5.5 });
      if (Math.abs(base - tip) >= length) fail(p, "\"length\" must exceed the difference of \"base\" and \"tip\"");
      return { side: o.side, pivot: P(o.pivot, `${p}.pivot`), length, rest, up, base, tip,
               speed: number(o.speed, `${p}.speed`, { min: 100, max: 5000, def: 1900 }) };
    }, { min: 2 }),
  };
  for (const side of ["left", "right"])
    if (!out.flippers.some(f => f.side === side)) fail("flippers", `needs at least one ${side} flipper`);

  Object.assign(out, v2 ? newer(raw, size, out.maxSpeed) : {
    kickbacks: [], saucers: [], spinners: [], paths: [], lights: [], rules: rules({}),
  });

  const pl = object(raw.plunger, "plunger");
  out.plunger = {
    x: number(pl.x, "plunger.x", { min: 0, max: size[0] }),
    top: number(pl.top, "plunger.top", { min: 0, max: size[1] }),
    width: number(pl.width, "plunger.width", { min: radius * 2, max: 200, def: radius * 2 + 6 }),
    stroke: number(pl.stroke, "plunger.stroke", { min: 5, max: 300, def: 60 }),
    power: number(pl.power, "plunger.power", { min: 100, max: out.maxSpeed, def: Math.min(4200, out.maxSpeed) }),
  };
  if (out.plunger.top - 2 * radius < 0) fail("plunger.top", "leaves no room for the ball above the plunger");

  const drain = object(raw.drain, "drain");
  out.drain = { y: number(drain.y, "drain.y", { min: size[1] / 2, max: size[1] + 50 }) };
  if (out.plunger.top > out.drain.y) fail("plunger.top", "the plunger lies below the drain");
  return out;
}

function choice(v, path, options) {
  if (v === undefined) return options[0];
  if (!options.includes(v)) fail(path, `expected ${options.map(o => `"${o}"`).join(" or ")}`);
  return v;
}

const score = (v, path, def) => Math.round(number(v, path, { min: 0, max: 1e6, def }));
const count = (v, path, min, max, def) => Math.round(number(v, path, { min, max, def }));
const angle = (v, path, def) => number(v, path, { min: -360, max: 360, def });

// The parts that came with version 2: sensors that act, paths, lights and the table's rules.
function newer(raw, size, maxSpeed) {
  const P = (v, p) => point(v, p, size);
  const speed = (v, p, def) => number(v, p, { min: 0, max: maxSpeed, def });
  return {
    kickbacks: list(raw.kickbacks, "kickbacks", (o, p) => {
      object(o, p);
      return { at: P(o.at, `${p}.at`), radius: number(o.radius, `${p}.radius`, { min: 5, max: 60, def: 14 }),
               angle: angle(o.angle, `${p}.angle`, -90), power: speed(o.power, `${p}.power`, Math.min(3200, maxSpeed)) };
    }),
    saucers: list(raw.saucers, "saucers", (o, p) => {
      object(o, p);
      return { kind: choice(o.kind, `${p}.kind`, ["saucer", "scoop"]), at: P(o.at, `${p}.at`),
               radius: number(o.radius, `${p}.radius`, { min: 8, max: 60, def: 16 }),
               hold: number(o.hold, `${p}.hold`, { min: 0.2, max: 10, def: 1 }),
               angle: angle(o.angle, `${p}.angle`, 90), power: speed(o.power, `${p}.power`, Math.min(1800, maxSpeed)),
               score: score(o.score, `${p}.score`, 1000), role: choice(o.role, `${p}.role`, ["", "lock", "mode"]) };
    }),
    spinners: list(raw.spinners, "spinners", (o, p) => {
      object(o, p);
      const from = P(o.from, `${p}.from`), to = P(o.to, `${p}.to`);
      distinct(from, to, p);
      return { from, to, score: score(o.score, `${p}.score`, 100) };
    }),
    paths: list(raw.paths, "paths", (o, p) => {
      object(o, p);
      if (!Array.isArray(o.mouth) || o.mouth.length !== 2) fail(`${p}.mouth`, "expected two points [[x, y], [x, y]]");
      const mouth = [P(o.mouth[0], `${p}.mouth[0]`), P(o.mouth[1], `${p}.mouth[1]`)];
      distinct(mouth[0], mouth[1], `${p}.mouth`);
      return { kind: choice(o.kind, `${p}.kind`, ["ramp", "orbit"]), mouth, points: points(o.points, `${p}.points`, size, 1),
               minSpeed: speed(o.minSpeed, `${p}.minSpeed`, 1200), exitSpeed: speed(o.exitSpeed, `${p}.exitSpeed`, 1500),
               score: score(o.score, `${p}.score`, 2000) };
    }),
    lights: list(raw.lights, "lights", (o, p) => {
      object(o, p);
      return { at: P(o.at, `${p}.at`), radius: number(o.radius, `${p}.radius`, { min: 3, max: 40, def: 9 }),
               rule: choice(o.rule, `${p}.rule`, RULES), label: text(o.label, `${p}.label`, { def: "", max: 16 }) };
    }),
    rules: rules(object(raw.rules ?? {}, "rules")),
  };
}

const flag = (v, path, def) => (v === undefined ? def : typeof v === "boolean" ? v : fail(path, "expected true or false"));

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
  const { description, colors, ...play } = t;
  const text = JSON.stringify({ ...play, rules: lasting(t.rules) });
  let h = 0x811c9dc5;
  for (let i = 0; i < text.length; i++) h = Math.imul(h ^ text.charCodeAt(i), 0x01000193) >>> 0;
  return `${t.name} #${h.toString(16).padStart(8, "0")}`;
}

// Table text → { table } or { error }; never throws.
function load(json) {
  let raw;
  try {
    raw = JSON.parse(json);
  } catch (e) {
    return { error: `This table is not valid JSON (${e.message}).` };
  }
  try {
    return { table: table(raw) };
  } catch (e) {
    if (e instanceof TableError) return { error: e.message };
    throw e;
  }
}

export { VERSION, COLORS, RULES, GOALS, load, key };
