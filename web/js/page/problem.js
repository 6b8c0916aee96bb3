// Why a table can't be played, over the menu.
import { $, focusFirst } from "./ui.js";
import { register, go, restore } from "./screens.js";
import { t } from "../words.js";

let closed = null;  // settles when the player closes it

const problem = register({
  name: "problem", shows: ["menu", "table", "problem"], focus: "problem", view: "menu",
  enter(from, e) {
    $("problem-what").textContent = e.file ? t("The file \"{file}\" is not a table this game can read.", e) :
                                             t("\"{name}\" is not a table this game can read.", e);
    $("problem-detail").textContent = e.error;
    focusFirst($("problem"));
  },
  leave() { closed?.(); closed = null; },
  back() { this.leave(); restore("menu"); },
});

// Shows the problem; settles once it is closed.
export function showProblem(e) {
  go("problem", e);
  return new Promise(resolve => { closed = resolve; });
}

export const closeProblem = () => problem.back();

$("problem-close").addEventListener("click", closeProblem);
