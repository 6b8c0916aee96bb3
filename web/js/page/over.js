// Game over: the score, the table's high scores and the initials of a new one.
import * as settings from "../settings.js";

import { P } from "./core.js";
const $ = id => document.getElementById(id);

async function scoreboard(g, title) {
  const e = P.state.entry, name = e.table.name;
  $("over").querySelector("h2").textContent = title;
  $("over-score").textContent = g.score.toLocaleString("en");
  const at = settings.place(P.state.settings, e.key, name, g.score);
  $("over-note").textContent = at === 0 ? "A new high score!" : at > 0 ? `Number ${at + 1} on this table.` : "";
  if (at >= 0) {
    P.display.say([at === 0 ? "HIGH SCORE" : `NUMBER ${at + 1}`, "ENTER YOUR INITIALS"], Infinity);
    P.sound.play({ type: "highScore" });
  }
  listScores(e, -1);
  $("over").hidden = false;
  P.updatePlaying();
  if (at < 0) { P.focusFirst($("over")); return; }
  const initials = await askInitials();
  const date = new Date().toISOString().slice(0, 10);
  const place = settings.record(P.state.settings, e.key, name, g.score, date, initials);
  P.state.settings.initials = initials;
  P.saveSettings();
  listScores(e, place);
  P.focusFirst($("over"));
}

function listScores(e, place) {
  $("over-scores").replaceChildren(...P.scoreList(e).map((s, i) => {
    const li = document.createElement("li");
    li.textContent = `${(s.initials ?? "---").padEnd(3)} ${s.score.toLocaleString("en").padStart(11)}  ${s.date}`;
    if (i === place) li.className = "new";
    return li;
  }));
}

// ---- initials ------------------------------------------------------------------------------

const LETTERS = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";

function askInitials() {
  const last = P.state.settings.initials.padEnd(3, "A");
  P.state.initials = { letters: [...last], at: 0 };
  $("initials").hidden = false;
  $("over").querySelectorAll("button").forEach(b => { b.hidden = true; });
  document.activeElement?.blur();
  drawInitials();
  return new Promise(resolve => { P.state.initials.done = resolve; });
}

function drawInitials() {
  const q = P.state.initials;
  [...$("initials-slots").children].forEach((el, i) => {
    el.textContent = q.letters[i];
    el.className = i === q.at ? "at" : "";
  });
}

// One step of entering initials: a typed letter, or "up", "down", "left", "right", "back", "enter".
function initials(what) {
  const q = P.state.initials;
  if (what === "enter") {
    P.state.initials = null;
    $("initials").hidden = true;
    $("over").querySelectorAll("button").forEach(b => { b.hidden = false; });
    q.done(q.letters.join(""));
    return;
  }
  const turn = step => { q.letters[q.at] = LETTERS[(LETTERS.indexOf(q.letters[q.at]) + step + LETTERS.length) % LETTERS.length]; };
  if (what === "up") turn(1);
  else if (what === "down") turn(-1);
  else if (what === "left" || what === "back") q.at = Math.max(0, q.at - 1);
  else if (what === "right") q.at = Math.min(2, q.at + 1);
  else if (what.length === 1 && LETTERS.includes(what)) {
    q.letters[q.at] = what;
    q.at = Math.min(2, q.at + 1);
  }
  drawInitials();
}

Object.assign(P, { scoreboard, listScores, LETTERS, askInitials, drawInitials, initials });
