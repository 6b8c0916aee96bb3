import test from "node:test";
import assert from "node:assert/strict";
import * as physics from "../../web/js/physics.js";
import * as schema from "../../web/js/schema.js";
import { Machine } from "../../web/js/machine.js";
import { fixture } from "./fixture.js";

const TICK = physics.TICK;
const table = schema.load(JSON.stringify(fixture({ balls: 2, version: 2, rules: { ballSave: 0 } }))).table;

// The ball of the player up, dropped straight into the drain; the turns and the end it leads to.
function drop(m) {
  Object.assign(m.game.world.ball, { x: 300, y: 1100 });
  const seen = [];
  for (let i = 0; i < Math.round(5 / TICK); i++) seen.push(...m.tick({}));
  return seen.filter(e => ["ball", "playerOver", "over"].includes(e.type))
             .map(e => (e.type === "ball" ? `P${e.player ?? 1}B${e.ball}${e.again ? "+" : ""}` : e.type === "playerOver" ? `P${e.player} out` : "over"));
}

test("players take turns ball by ball, and the game is over when the last one's last ball drains", () => {
  const cases = [
    [1, ["P1B2", "over"]],
    [2, ["P2B1", "P1B2", "P2B2", "over"]],
    [3, ["P2B1", "P3B1", "P1B2", "P2B2", "P3B2", "over"]],
    [4, ["P2B1", "P3B1", "P4B1", "P1B2", "P2B2", "P3B2", "P4B2", "over"]],
  ];
  for (const [players, turns] of cases) {
    const m = new Machine(table, { seed: 7 });
    for (let i = 1; i < players; i++) assert.deepEqual(m.join(), { type: "player", players: i + 1 });
    if (players === 4) assert.equal(m.join(), null, "a fifth player never joins");
    const seen = [];
    while (!m.over && seen.length < 20) seen.push(...drop(m));
    assert.deepEqual(seen.filter(t => !t.endsWith("out")), turns, `${players} players`);
  }
});

test("players join only during the first player's first ball", () => {
  const m = new Machine(table, { seed: 7 });
  drop(m);
  assert.equal(m.join(), null);
  assert.equal(m.players.length, 1);
});

test("what a player earns is theirs: an extra ball, locks and the multiplier stay with the player", () => {
  const m = new Machine(table, { seed: 7 });
  m.join();
  m.join();
  Object.assign(m.game, { locks: 1, multiplier: 3 });
  assert.deepEqual(drop(m), ["P2B1"]);
  assert.equal(m.game.locks, 0);
  m.game.extra = 1;
  assert.deepEqual(drop(m), ["P2B1+"], "player 2 shoots again");
  assert.deepEqual(drop(m), ["P3B1"]);
  assert.deepEqual(drop(m), ["P1B2"]);
  assert.equal(m.game.locks, 1, "the lock waits for its player");
  assert.equal(m.players[1].multiplier, 1);
});

test("a game left by the players ends every player's game", () => {
  const m = new Machine(table, { seed: 7 });
  m.join();
  m.end();
  assert.ok(m.over && m.players.every(g => g.over));
});

test("the same seed and inputs give the same games for every player", () => {
  const play = () => {
    const m = new Machine(table, { seed: 11 });
    m.join();
    const scores = [];
    for (let t = 0; t < 3000 && !m.over; t++) m.tick({ left: t % 90 < 10, right: t % 70 < 8, pull: t % 400 < 100 ? 1 : 0 });
    for (const g of m.players) scores.push([g.score, g.ball, g.world.ball?.x]);
    return scores;
  };
  assert.deepEqual(play(), play());
});

test("a replay score earns each player one extra ball", () => {
  const m = new Machine(table, { seed: 7, replay: 1000 });
  m.join();
  const replays = score => { m.game.score = score; return m.tick({}).filter(e => e.type === "replay"); };
  assert.deepEqual(replays(990), []);
  assert.deepEqual(replays(1230), [{ type: "replay", score: 1000, player: 1 }]);
  assert.deepEqual(replays(5000), [], "once a game");
  assert.equal(m.game.extra, 1);
});

test("the match at the end is drawn from the game's seed and matches the scores ending in it", () => {
  // Two players to the end; the second's score set before their last ball so it ends in `ends`.
  const finish = (machine, ends) => {
    const g = new Machine(table, { seed: 3, machine });
    g.join();
    const seen = [];
    while (!g.over) {
      if (ends !== undefined && g.player === 2 && g.game.ball === 2) g.game.score = 12300 + ends;
      Object.assign(g.game.world.ball, { x: 300, y: 1100 });
      for (let i = 0; i < Math.round(5 / TICK); i++) seen.push(...g.tick({}));
    }
    return seen;
  };
  assert.deepEqual(finish({ match: "off" }).filter(e => e.type === "match"), []);
  const [drawn] = finish({}).filter(e => e.type === "match");
  assert.ok(drawn.number % 10 === 0 && drawn.number < 100);
  const seen = finish({}, drawn.number);
  assert.deepEqual(seen.at(-2), { type: "match", number: drawn.number, matched: [2] }, "the same game draws the same number");
  assert.equal(seen.at(-1).type, "over", "the match comes before the end is told");
});
