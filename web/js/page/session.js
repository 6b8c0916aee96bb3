// The game on the table: which table entry it is of, the game itself and its audits. Only the
// game's own screens change it.
export const session = {
  entry: null,
  game: null,
  tally: null,
};
