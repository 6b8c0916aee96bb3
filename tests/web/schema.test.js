"use strict";
const test = require("node:test");
const assert = require("node:assert/strict");
const TW = require("./load.js");
const { fixture } = require("./fixture.js");

test("the shipped tables load", () => {
  assert.ok(TW.shipped.length >= 2);
  for (const raw of TW.shipped) {
    const { table, error } = TW.schema.load(JSON.stringify(raw));
    assert.equal(error, undefined, raw.name);
    assert.equal(table.name, raw.name);
  }
});

test("defaults are filled in", () => {
  const { table } = TW.schema.load(JSON.stringify(fixture()));
  assert.equal(table.slope, 6.5);
  assert.equal(table.balls, 3);
  assert.equal(table.colors.ball, TW.schema.COLORS.ball);
  assert.equal(table.flippers[0].base, 11);
  assert.deepEqual(table.bumpers, []);
});

test("a broken table is refused with a message that names the problem", () => {
  const cases = [
    ["{\"version\": 1,", /not valid JSON/],
    ["[]", /expected an object/],
    [{ ...fixture(), version: undefined }, /"version" field is missing/],
    [{ ...fixture(), version: 2 }, /needs a newer game/],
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
    [{ ...fixture(), plunger: undefined }, /^plunger: expected an object/],
    [{ ...fixture(), drain: { y: "low" } }, /^drain\.y: expected a number/],
    [{ ...fixture(), posts: Array(501).fill({ at: [5, 5] }) }, /^posts: more than 500 entries/],
  ];
  for (const [raw, message] of cases) {
    const { table, error } = TW.schema.load(typeof raw === "string" ? raw : JSON.stringify(raw));
    assert.equal(table, undefined);
    assert.match(error, message);
  }
});
