// The machine around the games: up to four players taking turns ball by ball, as on a real
// machine. Each player has a game of their own on the same table, so the score, ball save, extra
// balls, modes in progress, locks and the bonus multiplier are all the player's; nothing carries
// over from one player to the next. Players join with Start while the first ball of the first
// player is still in play. A player who passes the replay score earns an extra ball, once a game;
// at the end, a match number is drawn and a score ending in it matches.
import { Game } from "./game.js";

const MOST = 4;
// Each player's seed differs, so that the same seed never gives two players the same kicks.
const seedOf = (seed, i) => (seed + Math.imul(i, 0x9e3779b9)) >>> 0;

// A practice game starts with its goal lit: the lock one ball short of a multiball, the wizard
// mode, or a mode in turn at the mode saucer.
function light(g, goal) {
  if (goal === "multiball" && g.lockSaucer >= 0) Object.assign(g, { lockLit: true, locks: Math.max(0, g.rules.locks - 1) });
  else if (goal === "wizard" && g.mode) g.wizardLit = true;
  else if (Number.isInteger(goal) && g.mode && goal >= 0 && goal < g.rules.modes.length) g.mode.at = goal;
}

// In practice no ball is lost: the save is always armed, but a tilted ball still goes.
const keepSaving = g => { if (!g.tilted) Object.assign(g.save, { armed: true, left: Infinity }); };

class Machine {
  // `replay`: the score that earns an extra ball, 0 for none; `machine.match` "off" draws no match.
  // `practice`: what is lit from the start ("multiball", "wizard" or a mode's index in the rules),
  // with every ball saved; a practice game keeps no scores and draws no match.
  constructor(table, { seed = 1, machine = {}, replay = 0, practice = null } = {}) {
    this.table = table;
    this.seed = seed >>> 0;
    this.options = machine;
    this.practice = practice;
    this.replay = practice === null ? replay : 0;
    this.replayed = new Set();  // the games that earned theirs
    this.players = [this.newGame(0)];
    this.up = 0;  // the player whose turn it is
  }

  newGame(i) {
    const g = new Game(this.table, { seed: seedOf(this.seed, i), machine: this.options });
    if (this.practice !== null) light(g, this.practice);
    return g;
  }

  get game() { return this.players[this.up]; }
  get over() { return this.players.every(g => g.over); }
  get player() { return this.up + 1; }

  // Players join until the first player's first ball is over.
  get joinable() { return this.players.length < MOST && this.players[0].ball === 1 && !this.players[0].over; }

  // Start pressed in a game: one more player, if one can join; the event that tells it, or null.
  join() {
    if (!this.joinable) return null;
    this.players.push(this.newGame(this.players.length));
    return { type: "player", players: this.players.length };
  }

  // One tick of the player whose turn it is; their turn ends when their ball does.
  tick(input) {
    const was = this.up, events = this.game.tick(input);
    if (this.practice !== null) keepSaving(this.game);
    this.award(events);
    if (events.some(e => e.type === "over") && this.nextUp() < 0) this.drawMatch(events);
    if (this.players.length === 1) return events;
    const i = events.findIndex(e => (e.type === "ball" && !e.again) || e.type === "over");
    if (i < 0) return events.map(e => (e.type === "ball" ? { ...e, player: this.player } : e));
    const ended = events[i], next = this.nextUp();
    // The last game is over, and with it the machine's: its end tells every player's score.
    if (next < 0) { events[i] = { ...ended, scores: this.players.map(g => g.score) }; return events; }
    this.up = next;
    const turn = { type: "ball", ball: this.game.ball, player: this.player };
    events.splice(i, 1, ...(ended.type === "over" ? [{ type: "playerOver", player: was + 1, score: ended.score }, turn] : [turn]));
    return events;
  }

  award(events) {
    const g = this.game;
    if (!this.replay || g.over || this.replayed.has(g) || g.score < this.replay) return;
    this.replayed.add(g);
    g.extra++;
    events.push({ type: "replay", score: this.replay, player: this.player });
  }

  // The match number comes from the game's seed, so a replayed game draws the same one; it goes
  // before "over", which the scores' screen follows.
  drawMatch(events) {
    if (this.options.match === "off" || this.practice !== null) return;
    const number = 10 * (seedOf(this.seed, MOST) % 10);
    const matched = this.players.flatMap((g, i) => (g.score % 100 === number ? [i + 1] : []));
    events.splice(events.findIndex(e => e.type === "over"), 0, { type: "match", number, matched });
  }

  // The next player after the one up whose game goes on, or -1 when every game is over.
  nextUp() {
    for (let step = 1; step <= this.players.length; step++) {
      const i = (this.up + step) % this.players.length;
      if (!this.players[i].over) return i;
    }
    return -1;
  }

  // Every player's game ended, as when the players leave it.
  end() { for (const g of this.players) if (!g.over) g.end(); }
}

export { Machine, MOST };
