// A table's instruction card, over the menu or the pause panel.
import { Game } from "../game.js";
import { card } from "../card.js";

import { P } from "./core.js";
const $ = id => document.getElementById(id);

// The card tells the rules in play: the game's own during one, else the operator's settings applied.
function openInstructions(e) {
  const g = P.state.game, playing = g && !g.over && P.state.screen === "game";
  const { rules, balls } = playing ? g : Game.played(e.table, P.state.settings.machine);
  const c = card(e.table, rules, balls);
  $("instructions-title").textContent = c.title;
  $("instructions-desc").textContent = c.description;
  $("instructions-body").replaceChildren(...c.sections.flatMap(s => {
    const h = document.createElement("h3"), ul = document.createElement("ul");
    h.textContent = s.heading;
    ul.append(...s.lines.map(line => { const li = document.createElement("li"); li.textContent = line; return li; }));
    return [h, ul];
  }));
  $("instructions").hidden = false;
  $("instructions-close").focus({ preventScroll: true });
  $("instructions").scrollTop = 0;  // the card is read from its top
}

// Back to what was in front: the pause panel or the menu.
function closeInstructions() {
  $("instructions").hidden = true;
  P.focusFirst(P.openPanel() ?? $(P.state.screen));
}

Object.assign(P, { openInstructions, closeInstructions });
