import test from "node:test";
import assert from "node:assert/strict";
import * as schema from "../../web/js/schema.js";
import { shipped } from "../../web/tables/shipped.js";
import { fixture } from "./fixture.js";

test("the shipped tables load", () => {
  assert.ok(shipped.length >= 2);
  for (const raw of shipped) {
    const { table, error } = schema.load(JSON.stringify(raw));
    assert.equal(error, undefined, raw.name);
    assert.equal(table.name, raw.name);
  }
});

test("the shipped tables use the newer parts, and the third has every one of them in an outline of its own", () => {
  const tables = shipped.map(raw => schema.load(JSON.stringify(raw)).table);
  for (const t of tables) {
    assert.equal(t.version, 2, t.name);
    assert.ok(t.lanes.some(l => l.kind === "inlane") && t.lanes.some(l => l.kind === "outlane"), t.name);
    assert.ok(t.paths.length && t.lights.length && t.spinners.length && t.saucers.length && t.kickbacks.length, t.name);
  }
  const third = tables.find(t => t.name === "Lighthouse");
  const kinds = list => new Set(list.map(x => x.kind));
  assert.deepEqual([...kinds(third.paths)].sort(), ["orbit", "ramp"]);
  assert.deepEqual([...kinds(third.saucers)].sort(), ["saucer", "scoop"]);
  assert.deepEqual([...kinds(third.targets)].sort(), ["drop", "stand"]);
  assert.deepEqual(new Set(third.lights.map(l => l.rule)), new Set(schema.RULES));
  assert.ok(third.saucers.some(s => s.role === "lock") && third.saucers.some(s => s.role === "mode") && third.rules.wizard);
  assert.ok(tables.every(t => t.rules.modes.length >= 2 && t.rules.wizard), "two modes or more and a wizard mode on every table");
  assert.ok(third.bumpers.length && third.slings.length && third.gates.length && third.posts.length);
  assert.notDeepEqual(third.size, tables[0].size);
  assert.notDeepEqual(third.walls[0].points, tables[0].walls[0].points);
});

test("defaults are filled in", () => {
  const { table } = schema.load(JSON.stringify(fixture()));
  assert.equal(table.slope, 6.5);
  assert.equal(table.balls, 3);
  assert.equal(table.colors.ball, schema.COLORS.ball);
  assert.deepEqual(table.art, { motif: "rays", emblem: "star", accent: table.colors.lights, plastics: table.colors.slings,
                                rails: table.colors.walls, apron: "#23262f", card: "", inserts: {} }, "a table without art still has all of it");
  assert.equal(table.flippers[0].base, 11);
  assert.deepEqual(table.bumpers, []);
});

const v2 = extra => ({ ...fixture(), version: 2, ...extra });

test("a version 1 table still loads, without the newer parts even when it names them", () => {
  const { table, error } = schema.load(JSON.stringify({
    ...fixture(), lanes: [{ at: [50, 50], kind: "nonsense" }], paths: "ignored", rules: 7,
  }));
  assert.equal(error, undefined);
  assert.equal(table.lanes[0].kind, "rollover");
  assert.deepEqual([table.paths, table.saucers, table.kickbacks, table.spinners, table.lights], [[], [], [], [], []]);
  assert.equal(table.rules.ballSave, 10, "version 1 tables get the ball save too");
});

test("an edited copy of a table keeps its scores apart; a re-saved one does not", () => {
  const key = raw => schema.key(schema.load(JSON.stringify(raw)).table);
  const base = fixture();
  assert.equal(key(base), key(JSON.parse(JSON.stringify(base, null, 2))));
  assert.equal(key(base), key({ ...base, description: "new words", colors: { ball: "#ffffff" }, art: { motif: "stars" } }));
  assert.notEqual(key(base), key({ ...base, balls: 5 }));
  assert.notEqual(key(base), key({ ...base, name: "Other" }));
  assert.match(key(base), /^Fixture #[0-9a-f]{8}$/);
  const v2 = { ...base, version: 2, rules: { jackpot: 9000 } };
  assert.equal(key(v2), key({ ...v2, rules: { jackpot: 9000, jackpotStep: 4500, bonus: { lane: 100 } } }),
               "rules named at their defaults keep the scores a table had before they existed");
  assert.notEqual(key(v2), key({ ...v2, rules: { jackpot: 9000, bankScore: 999 } }));
});

test("a broken table is refused with a message that names the problem", () => {
  const cases = [
    ["{\"version\": 1,", /not valid JSON/],
    ["[]", /expected an object/],
    [{ ...fixture(), version: undefined }, /"version" field is missing/],
    [{ ...fixture(), version: 3 }, /needs a newer game \(table version 3, this game reads 2\)/],
    [{ ...fixture(), version: 0 }, /unknown table version 0/],
    [{ ...fixture(), name: "  " }, /^name: the table needs a name/],
    [{ ...fixture(), size: [600] }, /^size: expected \[width, height\]/],
    [{ ...fixture(), walls: [] }, /^walls: needs at least 1 entry/],
    [{ ...fixture(), walls: [{ points: [[0, 0], [1e9, 0]] }] }, /^walls\[0\]\.points\[1\]: point .* outside the table/],
    [{ ...fixture(), walls: [{ points: [[0, 0], ["1", 0]] }] }, /^walls\[0\]\.points\[1\]: expected a point/],
    [{ ...fixture(), flippers: fixture().flippers.slice(0, 1) }, /^flippers: needs at least 2 entries/],
    [{ ...fixture(), flippers: [fixture().flippers[0], fixture().flippers[0]] }, /needs at least one right flipper/],
    [{ ...fixture(), flippers: [{ ...fixture().flippers[0], side: "up" }, fixture().flippers[1]] }, /^flippers\[0\]\.side/],
    [{ ...fixture(), flippers: [{ ...fixture().flippers[0], up: 300 }, fixture().flippers[1]] }, /differ by 180 degrees at most/],
    [{ ...fixture(), bumpers: [{ at: [100, 100], radius: -3 }] }, /^bumpers\[0\]\.radius: expected a number from 5/],
    [{ ...fixture(), slings: [{ points: [[0, 0], [0, 0], [5, 5]] }] }, /same point/],
    [{ ...fixture(), targets: [{ kind: "spinner", from: [0, 0], to: [5, 5] }] }, /^targets\[0\]\.kind/],
    [{ ...fixture(), colors: { ball: "red; x" } }, /^colors\.ball: expected a colour/],
    [{ ...fixture(), art: { motif: "plaid" } }, /^art\.motif: expected "rays" or/],
    [{ ...fixture(), art: { inserts: { tilt: "star" } } }, /^art\.inserts\.tilt: expected one of ballSave/],
    [{ ...fixture(), art: { inserts: { lock: "heart" } } }, /^art\.inserts\.lock: expected "circle" or "star" or "arrow"/],
    [{ ...fixture(), plunger: undefined }, /^plunger: expected an object/],
    [{ ...fixture(), drain: { y: "low" } }, /^drain\.y: expected a number/],
    [{ ...fixture(), posts: Array(501).fill({ at: [5, 5] }) }, /^posts: more than 500 entries/],
    [{ ...fixture(), walls: Array(8).fill({ points: Array(400).fill([5, 5]) }) }, /^walls: more than 3000 points in all/],
    // The parts that came with version 2.
    [v2({ lanes: [{ at: [5, 5], kind: "middle" }] }), /^lanes\[0\]\.kind: expected "rollover" or "inlane" or "outlane"/],
    [v2({ kickbacks: [{ at: [5, 5], power: 1e9 }] }), /^kickbacks\[0\]\.power: expected a number from 0 to 9000/],
    [v2({ saucers: [{ at: [5, 5], role: "boss" }] }), /^saucers\[0\]\.role/],
    [v2({ saucers: [{ at: [5, 5], kind: "hole" }] }), /^saucers\[0\]\.kind: expected "saucer" or "scoop"/],
    [v2({ spinners: [{ from: [5, 5], to: [5, 5] }] }), /^spinners\[0\]: its two ends are the same point/],
    [v2({ paths: [{ mouth: [[5, 5]], points: [[9, 9]] }] }), /^paths\[0\]\.mouth: expected two points/],
    [v2({ paths: [{ mouth: [[5, 5], [9, 5]], points: [] }] }), /^paths\[0\]\.points: needs at least 1 points/],
    [v2({ paths: [{ mouth: [[5, 5], [9, 5]], points: [[9, 9]], kind: "tube" }] }), /^paths\[0\]\.kind/],
    [v2({ lights: [{ at: [5, 5], rule: "party" }] }), /^lights\[0\]\.rule: expected "ballSave" or/],
    [v2({ rules: { ballSave: -1 } }), /^rules\.ballSave: expected a number from 0 to 60/],
    [v2({ rules: { kickbackLit: "yes" } }), /^rules\.kickbackLit: expected true or false/],
    [v2({ rules: { bonus: { lane: "many" } } }), /^rules\.bonus\.lane: expected a number/],
    [v2({ rules: { maxMultiplier: 0 } }), /^rules\.maxMultiplier: expected a number from 1 to 20/],
    [v2({ rules: { mode: { name: "M", goal: "dance" } } }), /^rules\.mode\.goal/],
    [v2({ rules: { mode: { goal: "path" } } }), /^rules\.mode\.name: expected a text/],
    [v2({ rules: { modes: [{ name: "A", goal: "path" }, { name: "B", goal: "dance" }] } }), /^rules\.modes\[1\]\.goal/],
    [v2({ rules: { mode: { name: "A", goal: "path" }, modes: [] } }), /^rules: has both mode and modes/],
    [v2({ rules: { wizard: { name: "W", goal: "path", seconds: 1 } } }), /^rules\.wizard\.seconds: expected a number from 5/],
  ];
  for (const [raw, message] of cases) {
    const { table, error } = schema.load(typeof raw === "string" ? raw : JSON.stringify(raw));
    assert.equal(table, undefined);
    assert.match(error, message);
  }
});

test("a table whose flippers leave no centre drain loads, with a warning", () => {
  const open = schema.load(JSON.stringify(fixture()));
  assert.deepEqual(open.warnings, []);
  const [l, r] = fixture().flippers;
  const shut = schema.load(JSON.stringify({ ...fixture(), flippers: [{ ...l, length: 125 }, { ...r, length: 125 }] }));
  assert.ok(shut.table);
  assert.match(shut.warnings[0], /^flippers: the tips at rest leave .* mm down the middle, less than a ball and a margin \(30 mm\)/);
});
