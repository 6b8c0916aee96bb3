// The game on the table: which table entry it is of, the machine with its players' games, each
// game's audits, and the game's replay: written down as it is played, or played back. Only the
// game's own screens change it.
export const session = {
  entry: null,
  machine: null,
  tallies: new Map(),  // each player's game: the audits it keeps
  recorder: null,      // a game being played: its replay as it goes
  playback: null,      // a replay being watched
  // The game of the player whose turn it is.
  get game() { return this.machine?.game ?? null; },
};
