// The machine around the game, played by the real program: two players by keys and by pad, each
// high score entered on the display, and a kept replay watched to its end in a later run.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "e2e/run.h"

namespace tw::e2e {
namespace {

// Helpers every script starts with: native keys (the platform's key codes: Return 36, Space 49,
// 1 18, the shifts 56 and 60), the page's pad calls, and a game played to its end by launching
// every ball hard and letting it drain, each launch noting whose turn it was.
const char* kPrelude = R"(
  const app = TW.app.view;
  const text = id => document.getElementById(id).textContent;
  const visible = id => !document.getElementById(id).hidden;
  const key = (code, down, more = {}) => post({op: 'key', code, down, ...more});
  const tap = async (code, ch = '') => { await key(code, true, {ch}); await sleep(60); await key(code, false, {ch}); };
  const shift = async code => { await key(code, true, {modifier: true, flags: 131072}); await sleep(60); await key(code, false, {modifier: true}); };
  const pad = async (name, ms = 60) => { KR.pad(name, 1.0); await sleep(ms); KR.pad(name, 0.0); await sleep(30); };
  const byKeys = { start: () => tap(18, '1'), pull: () => key(49, true, {ch: ' '}), let: () => key(49, false, {ch: ' '}),
                   left: () => shift(56), right: () => shift(60) };
  const byPad = { start: () => pad('start'), pull: () => KR.pad('a', 1.0), let: () => KR.pad('a', 0.0),
                  left: () => pad('lb'), right: () => pad('rb') };
  // Everything the score display showed while the game went on, a line of each frame sampled.
  const shown = new Set();
  const sample = setInterval(() => { if (app.game) shown.add(TW.app.display.lines.join('|')); }, 40);
  const playOut = async (hands, turns) => {
    const waiting = () => app.game.over || (app.game.state === 'play' && !app.game.launched);
    while (!app.game.over) {
      await until(waiting, 40000, 'a ball to launch');
      if (app.game.over) break;
      turns.push(TW.app.snapshot().player);
      await hands.pull();
      await until(() => app.game.world.plunger.pull > 0.95, 10000, 'the plunger pulled');
      await hands.let();
      await until(() => app.game.over || app.game.launched, 3000, 'the launch');
    }
  };
  // The small table of the page's tests, whose balls drain soon; Start plays the card in focus.
  const card = () => [...document.querySelectorAll('#tables .card')].find(c => c.querySelector('h3').textContent === 'My Own');
  await until(card, 20000, 'the table in the library');
  const cardButton = label => [...card().querySelectorAll('button')].find(b => b.textContent === label);
  cardButton('Play').focus();
  await TW.app.change(s => { s.volume = 0; s.music = 0; s.machine.ballSave = 'off'; });
)";

class Machine : public ::testing::Test {
 protected:
  void SetUp() override {
    s.shippedPage();
    auto web = std::filesystem::path(TILTWICK_WEB_DIR);
    spit(s.out() / "Tables" / "Mine.pinball", slurp(web / ".." / "tests" / "web" / "mine.pinball"));
  }

  nlohmann::json play(const std::string& script, double limit = 150) {
    auto o = s.selftest(std::string(kPrelude) + script, limit);
    EXPECT_EQ(o.status, 0) << o.log;
    EXPECT_TRUE(o.lines.empty()) << o.log;
    std::string result = o.result.empty() ? "" : o.result.substr(0, o.result.size() - 1);
    auto value = nlohmann::json::parse(result, nullptr, false);
    EXPECT_FALSE(value.is_discarded()) << o.result;
    return value;
  }

  Sandbox s;
};

// Start on the menu plays the card in focus, Start in the first ball brings in player 2, the
// turns alternate with both scores on the display, and each high score is entered on it: the
// flippers turn the letter, Start takes it.
const char* kTwoPlayers = R"(
  await hands.start();
  await until(() => app.game?.ticks > 20, 20000, 'the game');
  const table = text('hud-table');
  await hands.start();
  const joined = TW.app.snapshot().players.length;
  const turns = [];
  await playOut(hands, turns);
  clearInterval(sample);
  const lines = [...shown];
  const scores = TW.app.snapshot().players;
  const entered = [];
  for (const [up, letters] of [[1, 'B'], [2, 'D']]) {
    if (scores[up - 1] <= 0) continue;
    await until(() => visible('initials') && TW.app.display.lines[1] === `PLAYER ${up} INITIALS`, 5000, `player ${up}'s initials`);
    for (let at = app.settings.initials.padEnd(1, 'A')[0]; at !== letters; at = String.fromCharCode(at.charCodeAt(0) + 1)) await hands.right();
    entered.push(TW.app.display.lines[0]);
    for (let i = 0; i < 3; i++) await hands.start();
  }
  await until(() => visible('over') && !visible('initials'), 5000, 'the scores');
  const kept = Object.values(JSON.parse(await post({op: 'getSettings'})).scores ?? {})[0] ?? [];
  return JSON.stringify({
    table, joined, turns, scores, entered, over: text('over-score'),
    kept: kept.map(e => [e.initials, e.score]),
    up2: lines.some(l => l.startsWith('PLAYER 2 UP')),
    besideP2: lines.some(l => l.startsWith('PLAYER 2  BALL') && l.includes('P1:')),
    besideP1: lines.some(l => l.startsWith('PLAYER 1  BALL') && l.includes('P2:')),
  });
)";

void checkTwoPlayers(const nlohmann::json& r) {
  ASSERT_TRUE(r.is_object()) << r;
  EXPECT_EQ(r["table"], nlohmann::json("My Own"));
  EXPECT_EQ(r["joined"], 2);
  // The table's two balls each, taken in turn: 1 2 1 2 (an extra ball repeats a player's turn).
  std::vector<int> turns = r["turns"];
  ASSERT_GE(turns.size(), 4u) << r;
  EXPECT_EQ(turns[0], 1);
  EXPECT_EQ(turns[1], 2) << r;
  EXPECT_EQ(turns.back(), 2) << r;
  EXPECT_TRUE(r["up2"]) << r;
  EXPECT_TRUE(r["besideP1"]) << r;
  EXPECT_TRUE(r["besideP2"]) << r;
  auto points = [](int n) {
    std::string digits = std::to_string(n), out;
    for (size_t i = 0; i < digits.size(); ++i) {
      if (i && (digits.size() - i) % 3 == 0) out += ',';
      out += digits[i];
    }
    return out;
  };
  int one = r["scores"][0], two = r["scores"][1];
  EXPECT_EQ(r["over"], nlohmann::json("Player 1: " + points(one) + " · Player 2: " + points(two)));
  // Both scores go on the table's list, each with the initials entered for it on the display.
  nlohmann::json kept = nlohmann::json::array();
  if (one > 0) kept.push_back({"BAA", one});
  if (two > 0) kept.push_back({"DAA", two});
  std::sort(kept.begin(), kept.end(), [](const auto& a, const auto& b) { return int(a[1]) > int(b[1]); });
  EXPECT_EQ(r["kept"], kept) << r;
  ASSERT_GE(kept.size(), 1u) << "no player scored: " << r;
  EXPECT_EQ(r["entered"][0].get<std::string>().substr(0, 3), "(B)") << r;
}

TEST_F(Machine, TwoPlayersByKeys) {
  checkTwoPlayers(play("const hands = byKeys;\n" + std::string(kTwoPlayers)));
}

TEST_F(Machine, TwoPlayersByPad) {
  checkTwoPlayers(play("KR.padHere(true);\nconst hands = byPad;\n" + std::string(kTwoPlayers)));
}

// A game kept with the settings is watched in the next run from its table's card: the same
// turns and the same score to its end, held with the pause key on the way.
TEST_F(Machine, AKeptReplayIsWatchedToItsEnd) {
  auto first = play(R"(
    await byKeys.start();
    await until(() => app.game?.ticks > 20, 20000, 'the game');
    const turns = [];
    await playOut(byKeys, turns);
    const score = app.game.score;
    if (score > 0) {
      await until(() => visible('initials'), 5000, 'the initials');
      await tap(36, '\r');
    }
    await until(() => visible('over') && !visible('initials'), 5000, 'the scores');
    const kept = JSON.parse(await post({op: 'getSettings'})).replays ?? [];
    return JSON.stringify({score, balls: turns.length, kept: kept.map(r => [r.name, r.score])});
  )");
  ASSERT_TRUE(first.is_object()) << first;
  int score = first["score"];
  EXPECT_EQ(first["kept"], nlohmann::json::parse("[[\"My Own\", " + std::to_string(score) + "]]")) << first;

  auto second = play(R"(
    const watch = cardButton('Watch');
    if (!watch) return JSON.stringify({watch: false});
    watch.click();
    await until(() => app.game?.ticks > 240, 20000, 'the replay');
    const label = text('hud-table');
    // The pause key holds it; the game stands still until it is pressed again.
    await tap(35, 'p');
    const ticks = app.game.ticks;
    await sleep(400);
    const held = app.paused && app.game.ticks === ticks;
    await tap(35, 'p');
    await until(() => app.game.ticks > ticks + 10, 3000, 'the replay going on');
    await until(() => visible('over'), 60000, 'the end of the replay');
    return JSON.stringify({watch: true, label, held, title: document.querySelector('#over h2').textContent,
                           over: app.game.over, score: app.game.score, shown: text('over-score')});
  )");
  EXPECT_EQ(second["watch"], true) << second;
  EXPECT_EQ(second["label"], nlohmann::json("My Own: replay"));
  EXPECT_EQ(second["held"], true) << second;
  EXPECT_EQ(second["title"], nlohmann::json("End of the replay"));
  EXPECT_EQ(second["over"], true) << second;
  EXPECT_EQ(second["score"], score) << second;
}

}  // namespace
}  // namespace tw::e2e
