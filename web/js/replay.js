// A game kept so it can be watched again: its seed, what it was played with, and the player's
// inputs tick by tick (only when they change), their nudges and the players joining. The same
// seed and inputs give the same game, so nothing else is needed.
import { Machine } from "./machine.js";

const MOST_INPUTS = 20000;  // a longer game is not kept: its replay would crowd the settings

// Writes down a game as it is played.
class Recorder {
  constructor(start) {
    this.start = start;  // { key, name, seed, machine, replay, practice }
    this.inputs = [];    // [tick, left, right, pull], [tick, "nudge", direction] or [tick, "join"]
    this.ticks = 0;
    this.last = "";
  }

  // The input of the next tick, before it is played.
  input({ left, right, pull }) {
    const now = `${+left}${+right}${pull}`;
    if (now !== this.last) this.inputs.push([this.ticks, +left, +right, pull]);
    this.last = now;
    this.ticks++;
  }

  nudge(direction) { this.inputs.push([this.ticks, "nudge", direction]); }
  join() { this.inputs.push([this.ticks, "join"]); }

  // The replay, or null for a game too long to keep.
  replay(score) {
    if (this.inputs.length > MOST_INPUTS) return null;
    return { ...this.start, score, ticks: this.ticks, inputs: this.inputs };
  }
}

// Plays a replay back: each tick's input, after its nudges and joins.
class Playback {
  constructor(replay, table) {
    this.replay = replay;
    this.machine = new Machine(table, { seed: replay.seed, machine: replay.machine, replay: replay.replay, practice: replay.practice });
    this.at = 0;
    this.ticks = 0;
    this.state = { left: false, right: false, pull: 0 };
    this.told = [];  // what a player joining says, for the page to show
  }

  get done() { return this.ticks >= this.replay.ticks || this.machine.over; }

  // The input of the next tick; nudges and joins written at it are done first.
  input() {
    const list = this.replay.inputs;
    for (; this.at < list.length && list[this.at][0] === this.ticks; this.at++) {
      const [, a, b, pull] = list[this.at];
      if (a === "nudge") this.machine.game.nudge(b);
      else if (a === "join") this.told.push(...[this.machine.join()].filter(Boolean));
      else this.state = { left: a === 1, right: b === 1, pull };
    }
    this.ticks++;
    return this.state;
  }
}

const DIRECTIONS = ["left", "right", "up"];
const isInput = (x, before) => Array.isArray(x) && Number.isSafeInteger(x[0]) && x[0] >= before &&
  ((x.length === 4 && (x[1] === 0 || x[1] === 1) && (x[2] === 0 || x[2] === 1) && typeof x[3] === "number" && x[3] >= 0 && x[3] <= 1) ||
   (x.length === 3 && x[1] === "nudge" && DIRECTIONS.includes(x[2])) || (x.length === 2 && x[1] === "join"));

// A replay read back from stored settings, or null: anything odd, and it is not kept.
function parse(raw) {
  if (raw === null || typeof raw !== "object" || !Array.isArray(raw.inputs) || raw.inputs.length > MOST_INPUTS) return null;
  const { key, name, seed, machine, replay, practice, score, ticks, inputs } = raw;
  if (typeof key !== "string" || key.length > 300 || typeof name !== "string" || name.length > 300) return null;
  if (!Number.isSafeInteger(seed) || seed < 0 || !Number.isSafeInteger(ticks) || ticks < 0 || !Number.isSafeInteger(score)) return null;
  if (machine === null || typeof machine !== "object" || !Number.isSafeInteger(replay)) return null;
  if (practice !== null && practice !== "multiball" && practice !== "wizard" && practice !== "none" && !Number.isSafeInteger(practice)) return null;
  let before = 0;
  for (const x of inputs) {
    if (!isInput(x, before)) return null;
    before = x[0];
  }
  const options = Object.fromEntries(Object.entries(machine).filter(([, v]) => typeof v === "string" || typeof v === "number"));
  return { key, name, seed, machine: options, replay, practice, score, ticks, inputs };
}

export { Recorder, Playback, parse, MOST_INPUTS };
