"use strict";
// The table files that README's examples open.
const test = require("node:test");
const assert = require("node:assert/strict");
const fs = require("node:fs");
const path = require("node:path");
const TW = require("./load.js");

const folder = path.join(__dirname, "..", "..", "examples");
const files = fs.readdirSync(folder).filter(f => f.endsWith(".pinball"));

test("the example tables load", () => {
  assert.ok(files.length > 0);
  for (const file of files) {
    const { table, error } = TW.schema.load(fs.readFileSync(path.join(folder, file), "utf8"));
    assert.equal(error, undefined, file);
    assert.equal(`${table.name}.pinball`, file, "named after its table");
  }
});
