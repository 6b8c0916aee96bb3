// The player's options and high scores, kept by the native side as one JSON text. Whatever the
// stored text holds, `parse` gives complete settings: unreadable or odd entries take defaults.
import * as audits from "./audits.js";
import * as replays from "./replay.js";

const ACTIONS = ["left", "right", "plunger", "start", "nudgeLeft", "nudgeRight", "nudgeUp", "pause", "menu", "full"];
const KEYS = {
  left: ["ShiftLeft", "KeyZ"], right: ["ShiftRight", "Slash"], plunger: ["Space", "Enter"], start: ["Digit1", "KeyS"],
  nudgeLeft: ["KeyX", "ArrowLeft"], nudgeRight: ["Period", "ArrowRight"], nudgeUp: ["KeyC", "ArrowUp"],
  pause: ["KeyP"], menu: ["Escape"], full: ["KeyF"],
};
// Controller buttons by the native side's names. B and Back cancel the choosing of a binding,
// so they keep the actions they have by default. The D-pad walks the menus; in a game, up
// switches full screen. Start starts a game and adds players, as a machine's start button does,
// so the pad pauses with Back (the pause menu), and Start resumes a paused game.
const PADS = { left: ["lb", "lt"], right: ["rb", "rt"], plunger: ["a"], start: ["start"], nudgeLeft: ["x", "rsl"],
               nudgeRight: ["b", "rsr"], nudgeUp: ["y", "rsu"], pause: [], menu: ["back"], full: ["up"] };
const PAD_BUTTONS = ["lb", "rb", "lt", "rt", "a", "b", "x", "y", "start", "back", "up", "down", "dleft", "dright", "rsl", "rsr", "rsu"];
const DEFAULTS = { keys: KEYS, pads: PADS };
const TOP = 5;   // high scores kept per table
// The operator's settings and the choices each offers; balls 0 plays each table's own number.
// Replay "auto" earns an extra ball past the lowest of the table's high scores, once it has them
// all, so the level follows what its players reach; "fixed" earns it at the score the operator
// set for the table (`replayAt`, by the table's name, so that it holds for an edited copy too).
const MACHINE = { balls: [0, 3, 5], ballSave: ["off", "short", "normal", "long"], tilt: ["low", "normal", "high"],
                  match: ["on", "off"], replay: ["auto", "fixed", "off"] };
// The fixed replay scores an operator steps through: 1, 2 and 5 of each power of ten.
const REPLAY_STEPS = Array.from({ length: 18 }, (_, i) => [1, 2, 5][i % 3] * 10 ** (4 + Math.floor(i / 3)));
const KEYS_PER_ACTION = 2;
const MAX_DRAFT = 2e6;   // characters of a table being edited, kept against a crash
const MOST_REPLAYS = 10;
// Flashing and movement: as the desktop's "reduce animation" says, full, or calm.
const MOTIONS = ["desktop", "full", "calm"];  // the last game and the newest high-score games, each bounded in length

function defaults() {
  return { volume: 0.7, music: 0.5, rumble: true, motion: "desktop", keys: structuredClone(KEYS), pads: structuredClone(PADS), scores: {}, audits: {}, initials: "",
           machine: { balls: 0, ballSave: "normal", tilt: "normal", match: "on", replay: "auto" }, replayAt: {}, replays: [], draft: null };
}

const isObject = v => v !== null && typeof v === "object" && !Array.isArray(v);
const isInitials = v => typeof v === "string" && /^[A-Z0-9]{1,3}$/.test(v);

function parse(text) {
  const s = defaults();
  let raw;
  try { raw = JSON.parse(text); } catch { return s; }
  if (!isObject(raw)) return s;
  for (const k of ["volume", "music"]) if (typeof raw[k] === "number" && raw[k] >= 0 && raw[k] <= 1) s[k] = raw[k];
  if (typeof raw.rumble === "boolean") s.rumble = raw.rumble;
  if (MOTIONS.includes(raw.motion)) s.motion = raw.motion;
  if (isInitials(raw.initials)) s.initials = raw.initials;
  if (isObject(raw.machine))
    for (const [k, choices] of Object.entries(MACHINE)) if (choices.includes(raw.machine[k])) s.machine[k] = raw.machine[k];
  if (isObject(raw.keys)) {
    for (const a of ACTIONS) {
      const k = raw.keys[a];
      if (Array.isArray(k) && k.length && k.every(c => typeof c === "string" && c.length < 40)) s.keys[a] = k.slice(0, 4);
    }
    keepChosen(s.keys, raw.keys);
  }
  if (isObject(raw.pads)) {
    for (const a of ACTIONS) {
      const k = raw.pads[a];
      if (Array.isArray(k) && k.every(n => PAD_BUTTONS.includes(n))) s.pads[a] = [...new Set(k)].slice(0, KEYS_PER_ACTION);
    }
    keepChosen(s.pads, raw.pads);
  }
  if (isObject(raw.scores))
    for (const [name, list] of Object.entries(raw.scores)) {
      if (!Array.isArray(list)) continue;
      const good = list.filter(e => isObject(e) && Number.isSafeInteger(e.score) && e.score >= 0 && typeof e.date === "string")
                       .map(e => (isInitials(e.initials) ? { score: e.score, date: e.date, initials: e.initials } : { score: e.score, date: e.date }));
      if (good.length) s.scores[name] = good.sort((a, b) => b.score - a.score).slice(0, TOP);
    }
  if (isObject(raw.replayAt))
    for (const [name, score] of Object.entries(raw.replayAt)) if (name.length < 300 && REPLAY_STEPS.includes(score)) s.replayAt[name] = score;
  if (Array.isArray(raw.replays))
    s.replays = raw.replays.slice(0, MOST_REPLAYS).flatMap(r => {
      const read = replays.parse(r);
      return read ? [{ ...read, best: r.best === true }] : [];
    });
  if (isObject(raw.draft) && typeof raw.draft.text === "string" && raw.draft.text.length <= MAX_DRAFT)
    s.draft = { text: raw.draft.text, file: typeof raw.draft.file === "string" && raw.draft.file.length < 300 ? raw.draft.file : null };
  if (isObject(raw.audits))
    // Every table's audits are kept: the settings file's own bound limits how many there can be.
    for (const [key, a] of Object.entries(raw.audits)) if (key.length < 300) s.audits[key] = audits.parse(a);
  return s;
}

// Keeps the replay of the game just played: it is the last game, and a high-score game (`best`)
// is kept beside the others until newer ones crowd it out; the last game before it goes.
function keepReplay(s, replay, best) {
  if (!replay) return;
  s.replays = [{ ...replay, best }, ...s.replays.filter(r => r.best)].slice(0, MOST_REPLAYS);
}

// The table's best kept replay, by its name: one made before the table changed is still found.
const replayOf = (s, name) => s.replays.filter(r => r.name === name).sort((a, b) => b.score - a.score)[0] ?? null;

// An action the stored bindings do not name (one newer than they are) takes its defaults, but
// none that the player gave to another action: a key or button always does what they chose.
function keepChosen(bindings, stored) {
  const chosen = new Set(ACTIONS.filter(a => a in stored).flatMap(a => bindings[a]));
  for (const a of ACTIONS) if (!(a in stored)) bindings[a] = bindings[a].filter(k => !chosen.has(k));
}

// Adds a finished game's audit tally to its table's totals, kept under the table's key, with the
// game's own record (`record`: { date, seed }) among the table's last games.
function audit(s, key, tally, record = null) {
  s.audits[key] = audits.add(s.audits[key] ?? audits.totals(), tally, record);
}

// A table's scores live under its key (name and content, see schema.key). Lists kept under the
// bare name by earlier versions are taken over by the first table of that name to record one.
const scores = (s, key, name) => s.scores[key] ?? s.scores[name] ?? [];

// The score that earns a replay on the table, or 0 for none: the one the operator fixed, or
// following the scores, the lowest of a full list of high scores rounded up to a round number.
function replayScore(s, key, name) {
  if (s.machine.replay === "fixed") return s.replayAt[name] ?? 0;
  const list = scores(s, key, name);
  if (s.machine.replay === "off" || list.length < TOP) return 0;
  return Math.ceil(list.at(-1).score / 10000) * 10000;
}

// The operator steps a table's fixed replay score up or down (`by` 1 or -1). The first step
// starts from what its players reach: the lowest high score, else 100,000.
function stepReplay(s, key, name, by) {
  const now = s.replayAt[name], reached = scores(s, key, name).at(-1)?.score ?? 100000, last = REPLAY_STEPS.length - 1;
  const at = now ? REPLAY_STEPS.indexOf(now) + by : REPLAY_STEPS.findIndex(v => v >= reached);
  s.replayAt[name] = REPLAY_STEPS[now ? Math.max(0, Math.min(last, at)) : at < 0 ? last : at];
  return s.replayAt[name];
}

// The place a score would take in the table's list (0 is best), or -1.
function place(s, key, name, score) {
  if (score <= 0) return -1;
  const list = scores(s, key, name);
  let at = list.findIndex(e => score > e.score);
  if (at < 0) at = list.length;
  return at < TOP ? at : -1;
}

// Adds a game's score; returns its place in the table's list, or -1.
function record(s, key, name, score, date, initials = "") {
  const at = place(s, key, name, score);
  if (at < 0) return -1;
  if (!s.scores[key]) {
    s.scores[key] = s.scores[name] ?? [];
    delete s.scores[name];
  }
  const list = s.scores[key];
  list.splice(at, 0, isInitials(initials) ? { score, date, initials } : { score, date });
  list.length = Math.min(list.length, TOP);
  return at;
}

const best = (s, key, name) => scores(s, key, name)[0]?.score ?? 0;

// Adds a key (or, with kind "pads", a controller button) to an action, taking it from any
// other; the oldest of a full set makes room. An action that loses its last key gets a free
// default back; one that loses its last button goes without. Returns what the change cost:
// { taken: the other actions the code was taken from, dropped: the code that made room or null }.
function bind(s, action, code, kind = "keys") {
  const set = s[kind];
  const taken = ACTIONS.filter(a => a !== action && set[a].includes(code));
  for (const a of ACTIONS) set[a] = set[a].filter(c => c !== code);
  const all = [...set[action], code];
  set[action] = all.slice(-KEYS_PER_ACTION);
  if (kind === "keys") refill(s);
  return { taken, dropped: all.length > KEYS_PER_ACTION ? all[0] : null };
}

// Takes a key off an action, unless it is the action's only one; buttons go in any case.
function unbind(s, action, code, kind = "keys") {
  if (kind === "pads" || s.keys[action].length > 1) s[kind][action] = s[kind][action].filter(c => c !== code);
}

function refill(s) {
  for (const a of ACTIONS)
    if (!s.keys[a].length) s.keys[a] = DEFAULTS.keys[a].filter(c => !Object.values(s.keys).flat().includes(c)).slice(0, 1);
}

export { ACTIONS, KEYS, PADS, PAD_BUTTONS, TOP, MACHINE, MOTIONS, MAX_DRAFT, defaults, parse, scores, place, record, best, bind, unbind, audit, replayScore, stepReplay, REPLAY_STEPS, keepReplay, replayOf };
