// The start menu: the shipped tables and the library's, each on a card.
import * as settings from "../settings.js";
import { keys } from "../input.js";
import { native } from "../bridge.js";
import { $, notice, button, focusFirst, points } from "./ui.js";
import { ask } from "./question.js";
import { register, go, isMode } from "./screens.js";
import { prefs, hintText, bestOf, lastInput, followInput } from "./player.js";
import { shipped, libraryTables, refresh, readEntry } from "./library.js";
import { stir } from "./attract.js";
import { play } from "./play.js";
import { openInstructions } from "./instructions.js";
import { openStats } from "./stats.js";
import { openPractice } from "./practice.js";
import { watch } from "./watch.js";
import { edit, resumable, diskChanged } from "./editor.js";

export const menu = register({
  name: "menu", shows: ["menu", "table"], focus: "menu", view: "menu",
  enter() { renderMenu(); resumable(); stir(); focusFirst($("menu")); },
});

// Tables copied in or taken out by hand: the menu follows, the player keeps their place.
export async function tablesChanged() {
  await refresh();
  diskChanged();
  if (!isMode("menu")) return;
  const box = $("tables"), buttons = () => [...box.querySelectorAll("button")];
  const at = buttons().indexOf(document.activeElement);
  const file = document.activeElement?.closest?.(".card")?.dataset.file;
  const scroll = [$("menu").scrollTop, box.scrollTop];
  renderMenu();
  [$("menu").scrollTop, box.scrollTop] = scroll;
  if (at < 0) return;  // the focus was outside the cards, which stay as they were
  const same = file && box.querySelector(`.card[data-file="${CSS.escape(file)}"] button`);
  (same || buttons()[Math.min(at, buttons().length - 1)])?.focus();
}

// How many of the library's tables the menu shows before "Show more"; the finder narrows them.
const PAGE = 60;
let shown = PAGE;

function found() {
  const words = $("find").value.trim().toLowerCase();
  return words ? libraryTables().filter(e => e.file.toLowerCase().includes(words)) : libraryTables();
}

const entries = new WeakMap();  // each card: its table's entry

function card(e, builtIn) {
  const c = document.createElement("article");
  entries.set(c, e);
  c.className = "card" + (!e.unread && e.error ? " broken" : "");
  if (!builtIn) c.dataset.file = e.file;
  const title = document.createElement("h3");
  title.textContent = (!e.unread && e.table?.name) || e.file;
  const kind = document.createElement("div");
  kind.className = "kind";
  kind.textContent = builtIn ? "Comes with the game" : e.file;
  const desc = document.createElement("div");
  desc.className = "desc";
  desc.textContent = e.unread ? "Not read yet: it is read when played." : e.error ? `Broken: ${e.error}` : e.table.description;
  const best = document.createElement("div");
  best.className = "label";
  const top = !e.unread && e.table ? bestOf(e) : 0;
  best.textContent = top ? `Best ${points(top)}` : "";
  const row = document.createElement("nav");
  row.className = "row";
  if (e.unread) row.append(button("Play", async () => play(await readEntry(e)), "primary"));
  else if (!e.error) row.append(button("Play", () => play(e), "primary"), button("Practice", () => openPractice(e)),
                                button("Instructions", () => openInstructions(e)), button("Statistics", () => openStats(e)));
  const kept = !e.unread && e.table && settings.replayOf(prefs(), e.table.name);
  if (kept) row.append(button("Watch", () => watch(e, kept)));
  if (!e.unread && !e.error) row.append(button(builtIn ? "Edit a copy" : "Edit", () => edit(JSON.parse(e.json), builtIn ? null : e)));
  if (builtIn) row.append(button("Save to library", () => saveToLibrary(e)));
  else row.append(button("Remove", () => removeFromLibrary(e), "danger"));
  c.append(title, kind, desc, best, row);
  return c;
}

export function renderMenu() {
  const box = $("tables"), library = found();
  $("find").hidden = libraryTables().length <= PAGE;
  const cards = [...shipped.map(e => card(e, true)), ...library.slice(0, shown).map(e => card(e, false))];
  if (library.length > shown) {
    const more = document.createElement("nav");
    more.className = "row more";
    more.append(button(`Show more (${points(library.length - shown)} left)`, () => {
      shown += PAGE;
      renderMenu();
      box.querySelectorAll(".card")[shipped.length + shown - PAGE]?.querySelector("button")?.focus();
    }));
    cards.push(more);
  }
  box.replaceChildren(...cards);
  menuHint();
}

// The table whose card has the focus, else the first that can be played: what Start plays.
function focusedCard() {
  const cards = [...$("tables").querySelectorAll(".card")], playButton = c => c.querySelectorAll("button.primary")[0];
  return cards.find(c => c.contains?.(document.activeElement) && playButton(c)) ?? cards.find(playButton);
}

export function playFocused() { focusedCard()?.querySelectorAll("button.primary")[0].click(); }

// The entry of that card, for the menu's display; null when there is none.
export const focusedEntry = () => entries.get(focusedCard()) ?? null;

export function findTables() {
  shown = PAGE;
  renderMenu();
}

function menuHint() {
  const k = prefs().keys, p = prefs().pads, onPad = lastInput() === "pad";
  const first = action => (onPad ? keys.padLabel(p[action][0] ?? "") : keys.keyLabel(k[action][0] ?? ""));
  const full = !onPad ? ` · ${first("full")} full screen` : p.full.length ? ` · ${first("full")} full screen in a game` : "";
  $("menu").querySelector(".hint").textContent =
    `Flippers: ${hintText("left")} and ${hintText("right")} · Plunger: hold ${hintText("plunger")} · ` +
    `Nudge: ${["nudgeLeft", "nudgeRight", "nudgeUp"].map(first).join(" ")} · ` +
    `${first("pause")} or ${first("menu")} pause${full}`;
}
followInput(() => { if (isMode("menu")) menuHint(); });

async function saveToLibrary(e) {
  const name = e.table.name;
  let reply = await native.save(name, e.json);
  if (reply.exists) {
    if (!await ask(`"${name}" is already in your library. Replace it?`, "Replace")) return;
    reply = await native.save(name, e.json, true);
  }
  if (reply.file) {
    notice(`Saved as ${reply.file}.`);
    await refresh();
    if (isMode("menu")) renderMenu();
  } else {
    notice(typeof reply.error === "string" ? reply.error : "The table could not be saved.");
  }
}

async function removeFromLibrary(e) {
  if (!await ask(`Remove "${e.file}" from your library?`, "Remove")) return;
  try {
    await native.remove(e.file);
    notice(`Removed ${e.file}.`);
  } catch (err) {
    notice(`${e.file} could not be removed (${err.message}).`);
  }
  await refresh();
  if (isMode("menu")) renderMenu();
}

$("options-open").addEventListener("click", () => go("options"));
$("new-table").addEventListener("click", () => edit());
$("find").addEventListener("input", findTables);
$("reveal").addEventListener("click", () =>
  native.reveal().catch(e => notice(`The tables folder can't be shown (${e.message}).`)));
$("full-menu").addEventListener("click", () => native.full());
$("quit").addEventListener("click", async () => {
  if (!await native.quit()) notice("Quitting is not available here.");
});
