// Game over: the score, the table's high scores and the initials of a new one.
import * as settings from "../settings.js";
import { recap } from "../recap.js";
import { $, focusFirst, points, notice } from "./ui.js";
import { register, go } from "./screens.js";
import { prefs, save, scoreList } from "./player.js";
import { sound, display } from "./devices.js";
import { session } from "./session.js";
import { wake } from "./loop.js";
import { afterGame } from "./attract.js";
import { watch } from "./watch.js";
import { play, toMenu } from "./play.js";

const overScreen = { view: "game", focus: "over", back() { toMenu(); } };
register({ ...overScreen, name: "over", shows: ["hud", "table", "over"] });

let entering = null;  // the initials being entered: { letters, at, done }

register({
  ...overScreen, name: "initials", shows: ["hud", "table", "over", "initials"],
  enter() {
    $("over").querySelectorAll("button").forEach(b => { b.hidden = true; });
    document.activeElement?.blur();
    drawInitials();
  },
  leave() {
    entering = null;
    $("over").querySelectorAll("button").forEach(b => { b.hidden = false; });
  },
});

// Shows the scores of a game that is over; each player whose score makes the list is asked for
// initials in turn. `eligible`: the players' games that may enter the list.
export async function scoreboard(m, title, eligible = m.players) {
  const e = session.entry, name = e.table.name, many = m.players.length > 1;
  $("over").querySelector("h2").textContent = title;
  $("over-score").textContent = many ? m.players.map((g, i) => `Player ${i + 1}: ${points(g.score)}`).join(" · ")
                                     : points(m.players[0].score);
  listScores(e, -1);
  showRecap(m);
  $("watch").hidden = !session.recorder;
  let asked = false;
  for (const g of eligible) {
    const player = m.players.indexOf(g) + 1, at = settings.place(prefs(), e.key, name, g.score);
    const placed = at === 0 ? "a new high score!" : `number ${at + 1} on this table.`;
    $("over-note").textContent = at < 0 ? "" : many ? `Player ${player}: ${placed}` : placed[0].toUpperCase() + placed.slice(1);
    if (at < 0) continue;
    display.say([(many ? `PLAYER ${player} ` : "") + (at === 0 ? "HIGH SCORE" : `NUMBER ${at + 1}`), "ENTER YOUR INITIALS"], Infinity);
    sound.play({ type: "highScore" });
    if (!asked) go("over");
    asked = true;
    const initials = await askInitials(many ? `PLAYER ${player} INITIALS` : "ENTER YOUR INITIALS");
    const date = new Date().toISOString().slice(0, 10);
    const place = settings.record(prefs(), e.key, name, g.score, date, initials);
    prefs().initials = initials;
    save();
    listScores(e, place);
    display.hold([initials, place === 0 ? "HIGH SCORE" : `NUMBER ${place + 1}`]);
    wake();
  }
  if (!asked) go("over");
  focusFirst($("over"));
  afterGame();
}

// Each player's game in a few lines.
function showRecap(m) {
  const many = m.players.length > 1;
  $("over-recap").replaceChildren(...m.players.flatMap((g, i) => {
    const t = session.tallies.get(g);
    if (!t) return [];
    const list = document.createElement("dl");
    list.className = "audits";
    list.append(...recap(t, g.table).flatMap(([label, value]) => {
      const dt = document.createElement("dt"), dd = document.createElement("dd");
      dt.textContent = label;
      dd.textContent = value;
      return [dt, dd];
    }));
    if (!many) return [list];
    const who = document.createElement("h3");
    who.textContent = `Player ${i + 1}`;
    return [who, list];
  }));
}

function listScores(e, place) {
  $("over-scores").replaceChildren(...scoreList(e).map((s, i) => {
    const li = document.createElement("li");
    li.textContent = `${(s.initials ?? "---").padEnd(3)} ${points(s.score).padStart(11)}  ${s.date}`;
    if (i === place) li.className = "new";
    return li;
  }));
}

// ---- initials ------------------------------------------------------------------------------

const LETTERS = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";

// The initials are entered on the score display, as on a machine; the panel mirrors them.
function askInitials(title) {
  const last = prefs().initials.padEnd(3, "A");
  return new Promise(resolve => {
    const q = { letters: [...last], at: 0, done: resolve, title };
    go("initials");
    entering = q;
    drawInitials();
  });
}

function drawInitials() {
  const q = entering;
  if (!q) return;
  display.hold([q.letters.map((c, i) => (i === q.at ? `(${c})` : ` ${c} `)).join(""), q.title]);
  wake();  // the game is over, so no frame would draw them
  [...$("initials-slots").children].forEach((el, i) => {
    el.textContent = q.letters[i];
    el.className = i === q.at ? "at" : "";
  });
}

// One step of entering initials: a typed letter, or "up", "down", "left", "right", "back",
// "next" (the letter is chosen: on to the next, and after the last they are entered) or "enter".
export function initials(what) {
  const q = entering;
  if (!q) return;
  if (what === "enter" || (what === "next" && q.at === 2)) {
    go("over");
    q.done(q.letters.join(""));
    return;
  }
  const turn = step => { q.letters[q.at] = LETTERS[(LETTERS.indexOf(q.letters[q.at]) + step + LETTERS.length) % LETTERS.length]; };
  if (what === "up") turn(1);
  else if (what === "down") turn(-1);
  else if (what === "left" || what === "back") q.at = Math.max(0, q.at - 1);
  else if (what === "right" || what === "next") q.at = Math.min(2, q.at + 1);
  else if (what.length === 1 && LETTERS.includes(what)) {
    q.letters[q.at] = what;
    q.at = Math.min(2, q.at + 1);
  }
  drawInitials();
}

$("again").addEventListener("click", () => play(session.entry));
$("watch").addEventListener("click", () => {
  const replay = session.recorder?.replay(Math.max(...session.machine.players.map(g => g.score)));
  if (replay) watch(session.entry, replay); else notice("This game was too long to keep.");
});
$("over-menu").addEventListener("click", toMenu);
