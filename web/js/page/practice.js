// Practice: a table's game with a multiball or a mode lit from the start, over the menu.
import { Game } from "../game.js";
import { $, button, focusFirst } from "./ui.js";
import { register, restore, go } from "./screens.js";
import { prefs } from "./player.js";
import { play } from "./play.js";
import { t } from "../words.js";

const practice = register({
  name: "practice", shows: ["menu", "table", "practice"], focus: "practice", view: "menu",
  enter(from, e) {
    $("practice-title").textContent = t("Practice: {table}", { table: e.table.name });
    $("practice-goals").replaceChildren(...goals(e.table).map(([label, goal]) => button(label, () => play(e, { practice: goal }))));
    focusFirst($("practice"));
  },
  back() { restore("menu"); },
});

// What a practice game of the table can start with lit, under the rules in play.
function goals(table) {
  const { rules } = Game.played(table, prefs().machine);
  return [
    ...(table.saucers.some(s => s.role === "lock") && rules.locks > 0 ? [[t("Multiball"), "multiball"]] : []),
    ...rules.modes.map((m, i) => [t("Mode: {name}", m), i]),
    ...(rules.modes.length && rules.wizard ? [[t("Wizard mode: {name}", rules.wizard), "wizard"]] : []),
    [t("Nothing lit"), "none"],
  ];
}

export const openPractice = e => go("practice", e);

$("practice-close").addEventListener("click", () => practice.back());
