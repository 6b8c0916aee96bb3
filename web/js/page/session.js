// The game on the table: which table entry it is of, the machine with its players' games, and
// each game's audits. Only the game's own screens change it.
export const session = {
  entry: null,
  machine: null,
  tallies: new Map(),  // each player's game: the audits it keeps
  // The game of the player whose turn it is.
  get game() { return this.machine?.game ?? null; },
};
