// The one question the page may ask at a time, over whatever screen is in front.
import { t } from "../words.js";
import { $ } from "./ui.js";

let answer = null;  // settles the open question

export const asking = () => answer !== null;

export function ask(text, yes = t("OK")) {
  answer?.(false);
  $("dialog-text").textContent = text;
  $("dialog-yes").textContent = yes;
  $("dialog").hidden = false;
  $("dialog-no").focus();
  return new Promise(resolve => {
    answer = said => {
      answer = null;
      $("dialog").hidden = true;
      resolve(said);
    };
  });
}

// Answers the open question, if there is one.
export const reply = said => answer?.(said);

$("dialog-yes").addEventListener("click", () => reply(true));
$("dialog-no").addEventListener("click", () => reply(false));
