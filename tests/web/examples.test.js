// The table files that README's examples open.
import test from "node:test";
import assert from "node:assert/strict";
import fs from "node:fs";
import path from "node:path";
import * as schema from "../../web/js/schema.js";

const folder = path.join(import.meta.dirname, "..", "..", "examples");
const files = fs.readdirSync(folder).filter(f => f.endsWith(".pinball"));

test("the example tables load", () => {
  assert.ok(files.length > 0);
  for (const file of files) {
    const { table, error } = schema.load(fs.readFileSync(path.join(folder, file), "utf8"));
    assert.equal(error, undefined, file);
    assert.equal(`${table.name}.pinball`, file, "named after its table");
  }
});
