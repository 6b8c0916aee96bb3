"use strict";
// The page's game code and shipped tables in Node, with the balance report's own parts.
const path = require("node:path");

const web = path.join(__dirname, "..", "..", "web");
for (const file of ["js/schema.js", "js/physics.js", "js/game.js", "js/audits.js", "js/settings.js", "js/input.js",
                    "tables/meadow.js", "tables/night-owl.js", "tables/lighthouse.js"])
  require(path.join(web, file));
for (const file of ["shots.js", "bot.js", "report.js"]) require(path.join(__dirname, file));

module.exports = globalThis.TW;
