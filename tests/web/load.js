"use strict";
// Loads the page's logic into Node: the same files, in the same order, as index.html.
const path = require("node:path");

const web = path.join(__dirname, "..", "..", "web");
for (const file of ["js/schema.js", "js/physics.js", "js/game.js", "js/audits.js", "js/settings.js", "js/input.js",
                    "tables/meadow.js", "tables/night-owl.js", "tables/lighthouse.js"])
  require(path.join(web, file));

module.exports = globalThis.TW;
