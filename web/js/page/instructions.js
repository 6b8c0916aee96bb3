// A table's instruction card, over the menu or the pause panel.
import { t } from "../words.js";
import { Game } from "../game.js";
import { card } from "../card.js";
import { $ } from "./ui.js";
import { register, go, restore, inFront } from "./screens.js";
import { prefs } from "./player.js";
import { session } from "./session.js";

let behind = null;  // the screen the card is over
let opener = null;  // the button that opened it, which has the focus back after

const instructions = register({
  name: "instructions", focus: "instructions",
  get shows() { return [...(behind?.shows ?? []), "instructions"]; },
  get view() { return behind?.view; },
  get hush() { return behind?.hush; },
  back() {
    restore(behind);
    if (opener?.isConnected !== false && opener?.offsetParent) opener.focus();
  },
});

// The card tells the rules in play: the game's own during one, else the operator's settings applied.
export function openInstructions(e) {
  const g = session.game, playing = g && !g.over && inFront().view === "game";
  const { rules, balls } = playing ? g : Game.played(e.table, prefs().machine);
  const c = card(e.table, rules, balls);
  $("instructions-title").textContent = c.title;
  $("instructions-desc").textContent = c.description;
  $("instructions-body").replaceChildren(...c.sections.flatMap(s => {
    const h = document.createElement("h3"), ul = document.createElement("ul");
    h.textContent = t(s.heading);
    ul.append(...s.lines.map(line => { const li = document.createElement("li"); li.textContent = line; return li; }));
    return [h, ul];
  }));
  if (inFront() !== instructions) { behind = inFront(); opener = document.activeElement; }
  go("instructions");
  $("instructions-close").focus({ preventScroll: true });
  $("instructions").scrollTop = 0;  // the card is read from its top
}

export const closeInstructions = () => instructions.back();

// Arrows, Page keys and the pad's up and down read the card, which can be longer than the window.
export function scrollCard(by) {
  const card = $("instructions"), page = (card.clientHeight || 400) * 0.9;
  card.scrollBy?.({ top: { line: 60, page }[by.unit] * by.step, behavior: "auto" });
}

$("instructions-close").addEventListener("click", closeInstructions);
