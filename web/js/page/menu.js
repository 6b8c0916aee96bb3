// The start menu: the shipped tables and the library's, each on a card.
import * as schema from "../schema.js";
import { keys } from "../input.js";
import { native } from "../bridge.js";

import { P } from "./core.js";
const $ = id => document.getElementById(id);

// ---- the library ---------------------------------------------------------------------------

// A library may hold a hundred thousand tables: each is read only when something looks at it.
function entry(fields, json) {
  let loaded = null;
  const load = () => {
    if (loaded) return loaded;
    const { table, error } = schema.load(json);
    return (loaded = { table, error, key: table ? schema.key(table) : null });
  };
  return {
    ...fields,
    json,
    get table() { return load().table; },
    get error() { return load().error; },
    get key() { return load().key; },
  };
}

async function refreshLibrary() {
  P.state.library = (await native.list()).map(e => entry({ file: e.file }, e.json));
}

// Tables copied in or taken out by hand: the menu follows, the player keeps their place.
async function tablesChanged() {
  await refreshLibrary();
  if (P.state.screen !== "menu") return;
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
  return words ? P.state.library.filter(e => e.file.toLowerCase().includes(words)) : P.state.library;
}

function card(e, builtIn) {
  const c = document.createElement("article");
  c.className = "card" + (e.error ? " broken" : "");
  if (!builtIn) c.dataset.file = e.file;
  const title = document.createElement("h3");
  title.textContent = e.table?.name ?? e.file;
  const kind = document.createElement("div");
  kind.className = "kind";
  kind.textContent = builtIn ? "Comes with the game" : e.file;
  const desc = document.createElement("div");
  desc.className = "desc";
  desc.textContent = e.error ? `Broken: ${e.error}` : e.table.description;
  const best = document.createElement("div");
  best.className = "label";
  const top = e.table ? P.bestOf(e) : 0;
  best.textContent = top ? `Best ${top.toLocaleString("en")}` : "";
  const row = document.createElement("nav");
  row.className = "row";
  if (!e.error) row.append(P.button("Play", () => P.play(e), "primary"), P.button("Instructions", () => P.openInstructions(e)),
                           P.button("Statistics", () => P.openStats(e)));
  if (builtIn) row.append(P.button("Save to library", () => saveToLibrary(e)));
  else row.append(P.button("Remove", () => removeFromLibrary(e), "danger"));
  c.append(title, kind, desc, best, row);
  return c;
}

function renderMenu() {
  const box = $("tables"), library = found();
  $("find").hidden = P.state.library.length <= PAGE;
  const cards = [...P.state.shipped.map(e => card(e, true)), ...library.slice(0, shown).map(e => card(e, false))];
  if (library.length > shown) {
    const more = document.createElement("nav");
    more.className = "row more";
    more.append(P.button(`Show more (${(library.length - shown).toLocaleString("en")} left)`, () => {
      shown += PAGE;
      renderMenu();
      box.querySelectorAll(".card")[P.state.shipped.length + shown - PAGE]?.querySelector("button")?.focus();
    }));
    cards.push(more);
  }
  box.replaceChildren(...cards);
  menuHint();
}

function findTables() {
  shown = PAGE;
  renderMenu();
}

function menuHint() {
  const k = P.state.settings.keys, p = P.state.settings.pads, onPad = P.state.input === "pad";
  const first = action => (onPad ? keys.padLabel(p[action][0] ?? "") : keys.keyLabel(k[action][0] ?? ""));
  const full = !onPad ? ` · ${first("full")} full screen` : p.full.length ? ` · ${first("full")} full screen in a game` : "";
  $("menu").querySelector(".hint").textContent =
    `Flippers: ${P.hintText("left")} and ${P.hintText("right")} · Plunger: hold ${P.hintText("plunger")} · ` +
    `Nudge: ${["nudgeLeft", "nudgeRight", "nudgeUp"].map(first).join(" ")} · ` +
    `${first("pause")} or ${first("menu")} pause${full}`;
}

// Notes what the player used last, so that the hints name it.
function used(kind) {
  if (P.state.input === kind) return;
  P.state.input = kind;
  if (P.state.screen === "menu") menuHint();
}

async function saveToLibrary(e) {
  const name = e.table.name;
  let reply = await native.save(name, e.json);
  if (reply.exists) {
    if (!await P.ask(`"${name}" is already in your library. Replace it?`, "Replace")) return;
    reply = await native.save(name, e.json, true);
  }
  if (reply.file) {
    P.notice(`Saved as ${reply.file}.`);
    await refreshLibrary();
    if (P.state.screen === "menu") renderMenu();
  } else {
    P.notice(typeof reply.error === "string" ? reply.error : "The table could not be saved.");
  }
}

async function removeFromLibrary(e) {
  if (!await P.ask(`Remove "${e.file}" from your library?`, "Remove")) return;
  try {
    await native.remove(e.file);
    P.notice(`Removed ${e.file}.`);
  } catch (err) {
    P.notice(`${e.file} could not be removed (${err.message}).`);
  }
  await refreshLibrary();
  if (P.state.screen === "menu") renderMenu();
}

Object.assign(P, { entry, refreshLibrary, tablesChanged, findTables, card, renderMenu, menuHint, used, saveToLibrary, removeFromLibrary });
