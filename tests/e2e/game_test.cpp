// The default game page, shipped in the repository's web folder, played by the real program.
#include <cairo.h>
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <iostream>
#include <nlohmann/json.hpp>

#include "e2e/run.h"

namespace tw::e2e {
namespace {

// Helpers every script starts with.
const char* kPrelude = R"(
  // Waits until the settings the native side holds pass the test.
  const saved = async (test, ms = 10000) => {
    for (const t0 = performance.now(); !test(JSON.parse(await post({op: 'getSettings'}))); await sleep(20))
      if (performance.now() - t0 > ms) return false;
    return true;
  };
  const initialled = who => s => Object.values(s.scores ?? {}).some(list => list.some(e => e.initials === who));
  const key = (code, ch, down) => post({op: 'key', code, ch, down});
  const press = async (code, ch, ms = 60) => { await key(code, ch, true); await sleep(ms); await key(code, ch, false); };
  const app = TW.app.view;
  const text = id => document.getElementById(id).textContent;
  const visible = id => !document.getElementById(id).hidden;
  // The first frames of a fresh page can be slow in coming: wait for the game to run, and hold
  // the plunger until it is pulled all the way rather than for a fixed time.
  const running = () => until(() => app.game?.ticks > 20, 20000);
  const pulled = () => until(() => app.game.world.plunger.pull > 0.95, 10000);
  await until(() => document.querySelector('#tables .card'));
)";

// Runs the real program on the shipped page, once for each call of play(). Whatever a run should
// find, such as library tables, settings or the environment, has to be put into the sandbox before
// that call, and what the run leaves behind, such as settings.json or a picture, is read after it.
class Game : public ::testing::Test {
 protected:
  void SetUp() override {
    s.shippedPage();
  }

  // Runs the script after the prelude. A command the native side lacks fails the script, and so
  // the test.
  nlohmann::json play(const std::string& script) {
    // The prelude and the script are joined into one piece of code, so a script cannot declare the
    // prelude's names again at its top level: "key", "press", "text", "saved" and "app" are taken.
    // That is why the tests call their own helper "send". The prelude ends by waiting for the
    // first table card, so every script starts with the menu filled.
    auto o = s.selftest(std::string(kPrelude) + script, 90);
    EXPECT_EQ(o.status, 0) << o.log;
    EXPECT_TRUE(o.lines.empty()) << o.log;
    std::string result = o.result.empty() ? "" : o.result.substr(0, o.result.size() - 1);
    // Parsing with exceptions off turns a script's error text or an empty result into a discarded
    // value, and the check below can then show what came back. It is an EXPECT because a fatal
    // assertion cannot be used in a function that returns a value.
    auto value = nlohmann::json::parse(result, nullptr, false);
    EXPECT_FALSE(value.is_discarded()) << o.result;
    return value;
  }

  void table(const std::string& file, const std::string& text) { spit(s.out() / "Tables" / file, text); }

  // GoogleTest builds a new fixture for each test, so no test sees another's library or settings.
  Sandbox s;
};

// The focused element is read first, before the wait for the demo and the key that stops it. The
// demo is not the player's game: app.game must stay null while the canvas shows. The tagline is
// read right after the key event with no wait between, so stopping the demo has to happen within
// the key's own handler.
TEST_F(Game, StartsAtTheMenuWithTheShippedTables) {
  auto r = play(R"(
    const focused = document.activeElement.textContent;
    // After a quiet spell the demo game plays behind the menu, and a key stops it.
    const demo = await until(() => document.querySelector('#menu .tagline').textContent.startsWith('Demo: '), 20000);
    const frames = app.game === null && TW.app.renderer.canvas.hidden === false;
    dispatchEvent(new KeyboardEvent('keydown', {code: 'ShiftLeft', key: 'Shift'}));
    const stopped = document.querySelector('#menu .tagline').textContent === 'Pick a table and play.';
    return JSON.stringify({
      tables: [...document.querySelectorAll('#tables .card h3')].map(h => h.textContent),
      menu: visible('menu'), game: visible('hud'), focused, demo, frames, stopped,
    });
  )");
  // Arrays compare in order, so this fixes the order of the cards as well as their titles.
  EXPECT_EQ(r["tables"], nlohmann::json({"Meadow", "Night Owl", "Lighthouse"}));
  EXPECT_EQ(r["menu"], true);
  EXPECT_EQ(r["game"], false);
  EXPECT_EQ(r["focused"], nlohmann::json("Play"));
  EXPECT_EQ(r["demo"], true);
  EXPECT_EQ(r["frames"], true);
  EXPECT_EQ(r["stopped"], true);
}

// Leaving a game after its first ball: asked first, and its score still makes the high scores.
// The page follows the language the program's catalog is in: German where the desktop asks for
// it and the catalog is there, English where it is not.
TEST_F(Game, ThePageSpeaksTheLanguageOfTheMenus) {
  // Made once, ahead of the loop: creating the link a second time would throw, because the name is
  // already there.
  std::filesystem::create_directory_symlink(TILTWICK_LOCALE_DIR, s.web().parent_path() / "locale");
  struct Case {
    const char* language;
    const char* tag;
    const char* play;
  } cases[] = {{"de", "de", "Spielen"}, {"fr:de", "de", "Spielen"}, {"fr", "en", "Play"}};
  // LANGUAGE is a list in order of preference. "fr:de" finds no French catalog and goes on to
  // German, while "fr" alone has nothing to go on to and ends in English.
  for (const auto& c : cases) {
    // LC_ALL is emptied because a value set there would win over LANG. The whole environment list
    // is assigned anew each round, so only LANGUAGE differs between the cases.
    s.env = {{"LANG", "C.UTF-8"}, {"LANGUAGE", c.language}, {"LC_ALL", ""}};
    auto r = play(R"(
      const asked = await post({op: 'language'});
      const keys = await post({op: 'keys', json: JSON.stringify([['Left flipper', 'Shift_L z']])});
      return JSON.stringify({asked, keys, lang: document.documentElement.lang,
                             play: document.querySelector('#tables .card button.primary').textContent,
                             options: text('options-open')});
    )");
    // The native side's answer, the document's language and the text on the buttons are checked
    // apart, since the page could be told the right language and still show the wrong words.
    EXPECT_EQ(r["asked"], c.tag) << c.language;
    EXPECT_EQ(r["lang"], c.tag) << c.language;
    EXPECT_EQ(r["play"], c.play) << c.language;
    // The tag is made a std::string because comparing two char pointers would compare addresses,
    // not text.
    EXPECT_EQ(r["options"], std::string(c.tag) == "de" ? "Einstellungen" : "Options") << c.language;
    EXPECT_EQ(r["keys"], true);
  }
}

// The script sets ball 2 and a score of 4321 instead of playing that far. Answering "no" to the
// restart must leave the game paused with its score, and answering "yes" to leaving must bring up
// the initials. One A is typed before Enter, so the expected "AAA" also covers the places left
// untouched. The script ends only after the native side holds the entry, because the settings file
// is read once the program is gone.
TEST_F(Game, LeavingAGameOffersItsScore) {
  auto r = play(R"(
    const send = (type, code, k) => dispatchEvent(new KeyboardEvent(type, {code, key: k}));
    document.querySelector('#tables .card button.primary').click();
    await running();
    TW.app.set({ball: 2, score: 4321});
    send('keydown', 'Escape', 'Escape');
    document.getElementById('restart').click();
    document.getElementById('dialog-no').click();
    const stayed = app.paused && app.game.score === 4321;
    document.getElementById('to-menu').click();
    document.getElementById('dialog-yes').click();
    const asked = await until(() => visible('initials'), 3000);
    send('keydown', 'KeyA', 'a');
    send('keydown', 'Enter', 'Enter');
    await until(() => app.screen === 'menu' && text('tables').includes('Best 4,321'), 3000);
    await saved(initialled('AAA'));
    return JSON.stringify({stayed, asked, menu: app.screen, best: document.querySelector('#tables .card .label').textContent});
  )");
  EXPECT_EQ(r["stayed"], true) << r;
  EXPECT_EQ(r["asked"], true) << r;
  EXPECT_EQ(r["menu"], nlohmann::json("menu"));
  EXPECT_EQ(r["best"], nlohmann::json("Best 4,321"));
  auto settings = nlohmann::json::parse(slurp(s.out() / "settings.json"));
  ASSERT_EQ(settings["scores"].size(), 1u) << settings;
  // rfind with position 0 matches only at the start, so this asks whether the key begins with
  // "Meadow #". What follows the mark is left open.
  EXPECT_EQ(settings["scores"].begin().key().rfind("Meadow #", 0), 0u);
  // The iterator stands on the only table in "scores"; its value is that table's list, and [0] is
  // the top entry.
  EXPECT_EQ((*settings["scores"].begin())[0]["score"], 4321);
  EXPECT_EQ((*settings["scores"].begin())[0]["initials"], nlohmann::json("AAA"));
}

// Keyboard events made inside the page: the game runs, launches and scores on its own.
TEST_F(Game, APageKeyLaunchesTheBallAndItScores) {
  // P and Escape are checked straight after their events, so pausing must take effect within the
  // handler. Leaving must ask while the screen is still "game". No initials are expected on the
  // way to the menu here, unlike in LeavingAGameOffersItsScore, which moves to ball 2 first. The
  // score is read after the game is gone, so it comes from the text the display last held.
  auto r = play(R"(
    const send = (type, code, k) => dispatchEvent(new KeyboardEvent(type, {code, key: k}));
    document.querySelector('#tables .card button.primary').click();
    await running();
    send('keydown', 'Space', ' ');
    await pulled();
    send('keyup', 'Space', ' ');
    const scored = await until(() => app.game.score > 0, 10000);
    send('keydown', 'KeyP', 'p');
    const paused = app.paused && visible('paused');
    send('keydown', 'KeyP', 'p');
    const resumed = !app.paused;
    // Escape never throws a game away: it pauses, and leaving asks first.
    send('keydown', 'Escape', 'Escape');
    const escaped = app.paused && visible('paused');
    document.getElementById('to-menu').click();
    const asked = visible('dialog') && app.screen === 'game';
    document.getElementById('dialog-yes').click();
    await until(() => app.screen === 'menu', 3000);
    return JSON.stringify({scored, score: text('score'), paused, resumed, escaped, asked, back: visible('menu') && !app.game});
  )");
  EXPECT_EQ(r["scored"], true) << r;
  EXPECT_NE(r["score"], nlohmann::json("0"));
  EXPECT_EQ(r["paused"], true);
  EXPECT_EQ(r["resumed"], true);
  EXPECT_EQ(r["escaped"], true);
  EXPECT_EQ(r["asked"], true);
  EXPECT_EQ(r["back"], true);
}

// The same through the native side's synthesised keys (macOS key codes: Return 36, Space 49).
TEST_F(Game, NativeKeysStartAGameAndScore) {
  // Return works because the first card's Play button has the focus at the start, which also makes
  // the table Meadow. Space is sent as separate down and up messages so that it is held until the
  // plunger is fully pulled.
  auto r = play(R"(
    await press(36, '\r');
    if (!await until(() => app.screen === 'game', 3000)) return JSON.stringify({started: false});
    await running();
    await key(49, ' ', true);
    await pulled();
    await key(49, ' ', false);
    const scored = await until(() => app.game.score > 0, 10000);
    return JSON.stringify({started: true, scored, table: text('hud-table')});
  )");
  // When the game never starts, the script returns "started" alone. The reply is not const, so a
  // missing entry reads as null and fails its comparison instead of ending the test with an
  // exception.
  EXPECT_EQ(r["started"], true);
  EXPECT_EQ(r["scored"], true) << r;
  EXPECT_EQ(r["table"], nlohmann::json("Meadow"));
}

// The calls the native side makes for a controller, made here directly.
TEST_F(Game, ControllerCallsPlayTheGame) {
  // The stick is held until the plunger is pulled and the ball has all but come to rest, with a
  // vertical speed under 5, so that the launch does not meet a bouncing ball. "backPauses" carries
  // the screen's name because && gives its last operand: "game" shows that Back paused without
  // leaving. The second player has to join early, since Start adds one only during the first ball.
  auto r = play(R"(
    const pad = (name, value) => KR.pad(name, value);
    const tap = name => { pad(name, 1.0); pad(name, 0.0); };
    KR.padHere(true);
    const shown = visible('padmark');
    tap('down');
    tap('up');
    tap('a');
    await running();
    const left = app.game.world.flippers.find(f => f.side === 'left');
    pad('lt', 1.0);
    const flipped = await until(() => left.angle === left.up, 3000);
    pad('lt', 0.0);
    pad('ly', -1.0);
    await until(() => app.game.world.plunger.pull > 0.95 && Math.abs(app.game.world.ball.vy) < 5, 10000);
    pad('ly', 0.0);
    const scored = await until(() => app.game.score > 0, 10000);
    // Start in the first ball brings in a second player, as on a machine; Back pauses, Start resumes.
    tap('start');
    const joined = TW.app.snapshot().players.length;
    tap('back');
    const paused = app.paused;
    tap('start');
    const resumed = !app.paused;
    tap('back');
    const backPauses = app.paused && app.screen;
    tap('back');
    // The controller in use going away pauses the game too.
    KR.padGone();
    const gonePauses = app.paused;
    return JSON.stringify({shown, flipped, scored, joined, paused, resumed, backPauses, gonePauses, gone: !visible('padmark')});
  )");
  // Comparing whole objects makes a missing or an extra entry fail as well as a wrong one.
  EXPECT_EQ(r, nlohmann::json::parse(R"({"shown": true, "flipped": true, "scored": true, "joined": 2, "paused": true,
                                        "resumed": true, "backPauses": "game", "gonePauses": true, "gone": true})"));
}

// The point must lie inside the image, which the caller checks. Cairo keeps each pixel as one
// 32-bit number in the machine's byte order, so the shifts hold on either order: 0xFF336699 gives
// 51, 102, 153. Rows are found by the stride, which can be wider than four bytes a pixel.
std::array<int, 3> pixel(cairo_surface_t* image, int x, int y) {
  auto* data = cairo_image_surface_get_data(image);
  auto stride = cairo_image_surface_get_stride(image);
  uint32_t argb;
  std::memcpy(&argb, data + y * stride + x * 4, 4);
  return {int(argb >> 16 & 255), int(argb >> 8 & 255), int(argb & 255)};
}

// Takes "#" and six hex digits: "#336699" gives 51, 102, 153. The short form does not work, as
// "#369" would be read as 0, 3, 105.
std::array<int, 3> rgb(const std::string& hex) {
  auto v = std::stoi(hex.substr(1), nullptr, 16);
  return {v >> 16 & 255, v >> 8 & 255, v & 255};
}

// Each point is chosen to be a plain patch of known colour: a bumper left of its centre and more
// than 60 units from the ball, the middle of a flipper, a bare spot of the playfield and the edge
// of the window. The playfield has no single colour, so its expected value is read from the layer
// the page painted.
TEST_F(Game, ASnapshotShowsTheTableDrawn) {
  auto r = play(R"(
    document.querySelector('#tables .card button.primary').click();
    await running();
    const t = app.game.table, b = app.game.world.ball, away = ([x, y]) => Math.hypot(x - b.x, y - b.y) > 60;
    const f = app.game.world.flippers[0];
    const mid = [f.px + Math.cos(f.angle) * f.len * 0.5, f.py + Math.sin(f.angle) * f.len * 0.5];
    // The painted playfield, as the page painted it into its still layer.
    const painted = p => {
      const [x, y] = TW.app.renderer.toScreen(...p).map(v => Math.floor(v * devicePixelRatio));
      const d = TW.app.renderer.layer.getContext('2d').getImageData(x, y, 1, 1).data;
      return '#' + [d[0], d[1], d[2]].map(v => v.toString(16).padStart(2, '0')).join('');
    };
    const field = [t.size[0] * 0.5, t.size[1] * 0.7];  // between the inserts round the saucer and the slings
    const checks = [
      ...t.bumpers.map(u => [[u.at[0] - u.radius * 0.81, u.at[1]], t.colors.bumpers]).filter(([p]) => away(p)).slice(0, 1),
      [mid, t.colors.flippers],
      [field, painted(field)],
    ].map(([p, color]) => ({at: TW.app.renderer.toScreen(...p), color}));
    checks.push({at: [innerWidth - 4, innerHeight / 2], color: t.colors.background});
    await post({op: 'shot', name: 'game.png'});
    return JSON.stringify({checks, ratio: devicePixelRatio});
  )");
  auto* image = cairo_image_surface_create_from_png((s.out() / "game.png").c_str());
  ASSERT_EQ(cairo_surface_status(image), CAIRO_STATUS_SUCCESS);
  // One bumper, one flipper, the playfield and the background. If the ball were near every bumper,
  // the filter would leave none and the count would be 3.
  ASSERT_EQ(r["checks"].size(), 4u);
  for (const auto& check : r["checks"]) {
    double ratio = r["ratio"];
    // Positions come in CSS pixels and the picture is read in device pixels: at a ratio of 2,
    // 100.7 becomes 201. Cutting off the fraction matches the Math.floor used for the playfield's
    // sample, so both read the same pixel.
    int x = int(double(check["at"][0]) * ratio), y = int(double(check["at"][1]) * ratio);
    ASSERT_LT(x, cairo_image_surface_get_width(image));
    ASSERT_LT(y, cairo_image_surface_get_height(image));
    auto got = pixel(image, x, y), want = rgb(check["color"]);
    // Each channel may be off by up to 12 of 255, so a wanted 51 accepts 39 to 63.
    for (int c = 0; c < 3; ++c) EXPECT_NEAR(got[c], want[c], 12) << check.dump();
  }
  cairo_surface_destroy(image);
}

TEST_F(Game, LibraryTablesAreListedAndABrokenOneSaysWhy) {
  table("Mine.pinball", slurp(std::filesystem::path(TILTWICK_WEB_DIR) / ".." / "tests" / "web" / "mine.pinball"));
  table("Broken.pinball", R"({"version": 1, "name": "Broken", "size": [600, 1200], "walls": []})");
  table("Garbage.pinball", "this is not json");
  auto r = play(R"(
    const cards = [...document.querySelectorAll('#tables .card')];
    const find = name => cards.find(c => c.querySelector('.kind').textContent === name);
    return JSON.stringify({
      titles: cards.map(c => c.querySelector('h3').textContent),
      garbage: find('Garbage.pinball').querySelector('.desc').textContent,
      broken: find('Broken.pinball').querySelector('.desc').textContent,
      plays: cards.map(c => !!c.querySelector('button.primary')),
    });
  )");
  EXPECT_EQ(r["titles"], nlohmann::json({"Meadow", "Night Owl", "Lighthouse", "Broken.pinball", "Garbage.pinball", "My Own"}));
  // Only a part of this message is compared, so the rest of its wording can change without failing
  // the test.
  EXPECT_NE(std::string(r["garbage"]).find("not valid JSON"), std::string::npos) << r;
  EXPECT_EQ(r["broken"], nlohmann::json("Broken: walls: needs at least 1 entry"));
  // The two unreadable tables, fourth and fifth in the list, must have no Play button.
  EXPECT_EQ(r["plays"], nlohmann::json({true, true, true, false, false, true}));
}

TEST_F(Game, OpenedFilesArePlayedOrExplained) {
  // These files lie outside the library, so they reach the page only through the "open" messages.
  spit(s.root() / "Castle.pinball", slurp(std::filesystem::path(TILTWICK_WEB_DIR) / ".." / "tests" / "web" / "mine.pinball"));
  spit(s.root() / "Bad.pinball", R"({"name": "No version"})");
  spit(s.root() / "Worse.pinball", "[]");
  // Three files at once: each message waits for the one before to be closed, and the game
  // comes after them.
  auto r = play(R"(
    for (const path of ['Bad.pinball', 'Worse.pinball', 'Castle.pinball']) await post({op: 'open', path});
    const seen = [];
    for (let i = 0; i < 2; i++) {
      await until(() => visible('problem'), 5000);
      seen.push(text('problem-detail'), app.screen);
      document.getElementById('problem-close').click();
    }
    await until(() => app.screen === 'game', 5000);
    return JSON.stringify({seen, playing: app.screen === 'game' && text('hud-table')});
  )");
  // Message and screen alternate in this list. "menu" after each message shows that the good
  // table, though already opened, did not start while a problem was still waiting to be closed.
  EXPECT_EQ(r["seen"], nlohmann::json({"the \"version\" field is missing", "menu", "expected an object", "menu"}));
  EXPECT_EQ(r["playing"], nlohmann::json("My Own"));
}

// The button is looked up again for each click, so the script does not hold on to one from a card
// that may have been redrawn. The first save is known to be done when a fourth card joins the
// three shipped ones; the second changes no count, so the script waits for a later message's
// answer instead.
TEST_F(Game, SavingAShippedTableAsksBeforeReplacing) {
  auto r = play(R"(
    const saveButton = () => [...document.querySelector('#tables .card').querySelectorAll('button')]
      .find(b => b.textContent === 'Save to library');
    saveButton().click();
    await until(() => document.querySelectorAll('#tables .card').length === 4);
    saveButton().click();
    const asked = await until(() => visible('dialog')) && text('dialog-text');
    document.getElementById('dialog-yes').click();
    // Messages are answered in order: once this one is back, the replacing save has been made.
    await until(() => !visible('dialog'));
    await post({op: 'getSettings'});
    return JSON.stringify({asked, cards: document.querySelectorAll('#tables .card').length});
  )");
  EXPECT_EQ(r["asked"], nlohmann::json("\"Meadow\" is already in your library. Replace it?"));
  EXPECT_EQ(r["cards"], 4);
  auto saved = nlohmann::json::parse(slurp(s.out() / "Tables" / "Meadow.pinball"), nullptr, false);
  ASSERT_FALSE(saved.is_discarded());
  EXPECT_EQ(saved["name"], nlohmann::json("Meadow"));
}

// One whole game: launch, flip, a pause when the window loses focus, every ball played out, the
// high score entered with initials; the frame gaps during play are read from the page.
TEST_F(Game, AWholeGameEndsInTheHighScores) {
  // The old score sits under the plain table name and without initials. The checks at the end
  // expect a single key starting with "My Own #" that holds this 5 in second place, so scores kept
  // the old way must move to the new key and not be lost.
  spit(s.out() / "settings.json", R"({"volume": 0, "scores": {"My Own": [{"score": 5, "date": "2020-01-01"}]}})");
  table("Mine.pinball", slurp(std::filesystem::path(TILTWICK_WEB_DIR) / ".." / "tests" / "web" / "mine.pinball"));
  // The loop counts launches, not balls: a saved ball comes back unlaunched and meets the same
  // condition as a new one. Each wait can also end because the game is over, so that is tested
  // again before the plunger is pulled. The frame gaps include the pause, as the measuring loop
  // runs on its own. The score is copied before going to the menu, where the game object is
  // dropped.
  auto r = play(R"(
    await KR.openFile('Mine.pinball');
    const send = (type, code, k) => dispatchEvent(new KeyboardEvent(type, {code, key: k}));
    await running();
    const gaps = [];
    let last = 0, measuring = true;
    const tick = now => { if (last) gaps.push(now - last); last = now; if (measuring) requestAnimationFrame(tick); };
    requestAnimationFrame(tick);
    send('keydown', 'KeyZ', 'z');
    const left = app.game.world.flippers.find(f => f.side === 'left');
    const flipped = await until(() => left.angle === left.up, 3000);
    send('keyup', 'KeyZ', 'z');
    dispatchEvent(new Event('blur'));
    const ticks = app.game.ticks;
    await sleep(300);
    const blurPaused = app.paused && visible('paused') && app.game.ticks === ticks;
    document.getElementById('resume').click();
    const resumed = !app.paused && await until(() => app.game.ticks > ticks + 10, 3000);
    // Every ball is launched hard and left to drain; a saved one is launched again.
    const waiting = () => app.game.over || (app.game.state === 'play' && !app.game.launched);
    while (!app.game.over) {
      await until(waiting, 30000);
      if (app.game.over) break;
      send('keydown', 'Space', ' ');
      await pulled();
      send('keyup', 'Space', ' ');
      await until(() => app.game.over || app.game.launched, 3000);
    }
    measuring = false;
    gaps.sort((a, b) => a - b);
    const asked = await until(() => visible('initials'), 3000);
    for (const k of ['z', 'e', 'd']) send('keydown', 'Key' + k.toUpperCase(), k);
    send('keydown', 'Enter', 'Enter');
    await until(() => document.querySelector('#over-scores li')?.textContent.startsWith('ZED'), 3000);
    await saved(initialled('ZED'));
    const first = document.querySelector('#over-scores li').textContent, score = app.game.score;
    const over = visible('over'), note = text('over-note');
    // The game's audits are on its table's statistics screen, and its instruction card opens there too.
    document.getElementById('over-menu').click();
    const card = [...document.querySelectorAll('#tables .card')].find(c => c.querySelector('h3').textContent === 'My Own');
    const button = label => [...card.querySelectorAll('button')].find(b => b.textContent === label);
    button('Statistics').click();
    const rows = [...document.querySelectorAll('#stats-rows dt')].map(dt => [dt.textContent, dt.nextElementSibling.textContent]);
    const stats = {screen: app.screen, shown: visible('stats'), rows: Object.fromEntries(rows)};
    stats.best = stats.rows['Best score'] === score.toLocaleString('en');
    document.getElementById('stats-close').click();
    button('Instructions').click();
    const instructions = visible('instructions') && text('instructions-title');
    return JSON.stringify({flipped, blurPaused, resumed, asked, score, note, over, first, stats, instructions,
                           p95: gaps[Math.floor(gaps.length * 0.95)], frames: gaps.length});
  )");
  EXPECT_EQ(r["flipped"], true) << r;
  EXPECT_EQ(r["blurPaused"], true) << r;
  EXPECT_EQ(r["resumed"], true) << r;
  EXPECT_EQ(r["asked"], true) << r;
  EXPECT_EQ(r["over"], true);
  EXPECT_EQ(r["note"], nlohmann::json("A new high score!"));
  EXPECT_EQ(std::string(r["first"]).substr(0, 3), "ZED") << r;
  // A generous bound: the figure itself is in the closing note and the benchmarks.
  std::cout << "frame gap p95 " << r["p95"] << " ms over " << r["frames"] << " frames\n";
  // The gaps are sorted first, so with 1000 of them this is the one at index 950: about one frame
  // in twenty may take longer.
  EXPECT_LT(double(r["p95"]), 250.0) << r;
  auto settings = nlohmann::json::parse(slurp(s.out() / "settings.json"));
  // The volume written before the run must still be there after the game has saved its scores.
  EXPECT_EQ(settings["volume"], 0);
  ASSERT_EQ(settings["scores"].size(), 1u) << settings;
  auto list = settings["scores"].begin();
  EXPECT_EQ(list.key().rfind("My Own #", 0), 0u) << settings;
  EXPECT_EQ((*list)[0]["score"], r["score"]);
  EXPECT_EQ((*list)[0]["initials"], nlohmann::json("ZED"));
  EXPECT_EQ((*list)[1]["score"], 5);
  ASSERT_EQ(settings["audits"].size(), 1u) << settings;
  // Audits and scores share one key for a table, whatever follows the "#".
  EXPECT_EQ(settings["audits"].begin().key(), list.key());
  EXPECT_EQ(settings["audits"].begin().value()["games"], 1);
  EXPECT_EQ(r["stats"]["screen"], nlohmann::json("stats")) << r;
  EXPECT_EQ(r["stats"]["shown"], true) << r;
  EXPECT_EQ(r["stats"]["rows"]["Games played"], nlohmann::json("1")) << r;
  EXPECT_EQ(r["stats"]["best"], true) << r;
  EXPECT_EQ(r["instructions"], nlohmann::json("My Own")) << r;
}

}  // namespace
}  // namespace tw::e2e
