// The checks a table's fields go through, shared by every kind of part. Each returns the value
// (or its default) or throws a TableError worded for the player, naming the field's path.
const MAX_ITEMS = 500;   // per list: keeps a hostile file from stalling the physics
const MAX_POINTS = 400;  // per polyline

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

function choice(v, path, options) {
  if (v === undefined) return options[0];
  if (!options.includes(v)) fail(path, `expected ${options.map(o => `"${o}"`).join(" or ")}`);
  return v;
}

const score = (v, path, def) => Math.round(number(v, path, { min: 0, max: 1e6, def }));
const count = (v, path, min, max, def) => Math.round(number(v, path, { min, max, def }));
const angle = (v, path, def) => number(v, path, { min: -360, max: 360, def });
const flag = (v, path, def) => (v === undefined ? def : typeof v === "boolean" ? v : fail(path, "expected true or false"));

export { TableError, fail, object, number, text, color, list, point, points, distinct, choice, score, count, angle, flag };
