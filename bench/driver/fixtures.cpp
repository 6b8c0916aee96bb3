/*
 * Writes the pages and table files that the benchmark's runs use, and builds their page scripts as
 * strings. Most self-test scripts begin with the prelude, whose helpers they call; they await and
 * return at the top level, so they have to run as the body of an async function. Counts and sizes
 * from the header are spliced into the script text, which lets a script check the very files that
 * were written here.
 */
#include "driver/fixtures.h"

#include <cstdio>

#include "driver/spawn.h"

namespace bench {

namespace {

// Posting, and timing blocks of posts: the page clock ticks in whole milliseconds, so only
// totals over at least a thousand calls are read. Each function gives µs per round trip, one
// figure per block.
const char* const kPrelude = R"(
const post = body => window.webkit.messageHandlers.kickrail.postMessage(body);
const clock = () => performance.now();
// The listing as the shipped page takes it.
const fetchList = () => new Promise((resolve, reject) => {
  const request = new XMLHttpRequest();
  request.open('GET', 'tiltwick:list');
  request.onload = () => resolve(request.responseText);
  request.onerror = () => reject(new Error('the listing was not fetched'));
  request.send();
});
async function sequential(body, blocks, size) {
  const figures = [];
  for (let b = 0; b < blocks; b++) {
    const t = clock();
    for (let i = 0; i < size; i++) await post(body);
    figures.push((clock() - t) * 1000 / size);
  }
  return figures;
}
async function inFlight(body, blocks, batches, count) {
  const figures = [];
  for (let b = 0; b < blocks; b++) {
    const t = clock();
    for (let i = 0; i < batches; i++) await Promise.all(Array.from({length: count}, () => post(body)));
    figures.push((clock() - t) * 1000 / (batches * count));
  }
  return figures;
}
)";

std::string table(int n) {
  char name[32];
  std::snprintf(name, sizeof name, "Table %04d", n);
  std::string text = std::string("{\"name\":\"") + name + "\",\"parts\":[";
  // A part takes at most 35 bytes, so stopping 64 short leaves room for a last part and the tail,
  // and the resize below pads rather than cuts.
  for (int i = 0; text.size() + 64 < kTableBytes; ++i)
    text += "{\"kind\":\"bumper\",\"x\":" + std::to_string(i * 7 % 1000) + ",\"y\":" + std::to_string(i * 13 % 2000) + "},";
  text += "{}]}";
  text.resize(kTableBytes - 2, ' ');
  return text + "\n}";
}

}  // namespace

// The body runs after KR is defined, so a script such as padScript() can replace its empty
// functions.
fs::path resources(const fs::path& folder, const std::string& body) {
  spit(folder / "web" / "index.html",
       "<!doctype html><meta charset=utf-8><script>window.KR={app:{ready:Promise.resolve()},"
       "openFile(){},pad(){},padHere(){},padGone(){}};" + body + "</script>");
  return folder;
}

// Links to everything in `web` but index.html, which is written anew with the script in it. The
// link targets are the paths as iterated, so `web` should be absolute: a relative one would be
// resolved from the new folder. Links already there are kept, so a folder can be used again.
fs::path gamePage(const fs::path& folder, const fs::path& web, const fs::path& script) {
  auto to = folder / "web";
  fs::create_directories(to);
  for (const auto& entry : fs::directory_iterator(web))
    if (entry.path().filename() != "index.html" && !fs::exists(to / entry.path().filename()))
      fs::create_directory_symlink(entry.path(), to / entry.path().filename());
  auto html = slurp(web / "index.html");
  const std::string last = "</body>";
  // The last closing tag counts, as the page's own scripts may hold the same text; without one the
  // script goes at the end.
  auto at = html.rfind(last);
  if (at == std::string::npos) at = html.size();
  if (!script.empty()) html.insert(at, "<script>" + slurp(script) + "</script>\n");
  spit(to / "index.html", html);
  return folder;
}

// The driver polls the settings file for the word "loaded" and takes what follows the blank as the
// viewport, as in "loaded 1440x875".
const char* const kLoaded = R"(
addEventListener('load', () => window.webkit.messageHandlers.kickrail.postMessage(
  {op: 'setSettings', json: `loaded ${innerWidth}x${innerHeight}`}));
)";

// Button down and button up both call KR.pad, so kPresses counts changes, not full presses. The
// test for equality starts the rumbles once, however many changes follow. Each rumble waits for
// its reply, so the figure is a mean round trip in µs. In the splices, the first bracket after R"
// opens the raw string and the next character already belongs to the script.
std::string padScript() {
  return R"(
(() => {
  const post = body => window.webkit.messageHandlers.kickrail.postMessage(body);
  let changes = 0;
  KR.pad = name => {
    if (name !== 'a') return;
    post({op: 'echo'}).catch(() => {});
    if (++changes === )" + std::to_string(kPresses) + R"() rumbles();
  };
  async function rumbles() {
    const t = performance.now();
    for (let i = 0; i < )" + std::to_string(kRumbles) + R"(; i++) await post({op: 'rumble', left: 0.6, right: 0.3, ms: 20});
    const us = (performance.now() - t) * 1000 / )" + std::to_string(kRumbles) + R"(;
    post({op: 'done', us}).catch(() => {});
  }
})();
)";
}

void tables(const fs::path& folder) {
  // The zero-padded number makes name order the numeric order, and it goes into the text too, so
  // no two files are alike.
  for (int n = 1; n <= kTables; ++n) {
    char name[32];
    std::snprintf(name, sizeof name, "Table %04d.pinball", n);
    spit(folder / name, table(n));
  }
}

// A count of 0 writes nothing, which the start-up run without tables relies on.
void smallTables(const fs::path& folder, int count) {
  for (int n = 1; n <= count; ++n) {
    char name[32];
    std::snprintf(name, sizeof name, "Table %06d.pinball", n);
    spit(folder / name, "{\"n\":" + std::to_string(n) + "}");
  }
}

void largeTables(const fs::path& folder, int count, size_t bytes) {
  // `bytes` must be at least 12: below that the unsigned subtraction wraps round and the string's
  // constructor throws.
  std::string text = "{\"fill\":\"" + std::string(bytes - 12, 'x') + "\"}";
  for (int n = 1; n <= count; ++n) spit(folder / ("Large " + std::to_string(n) + ".pinball"), text);
}

// The first listing is not timed, and the timed ones stop the clock before the text is parsed. For
// the stall, a listing is left running while getSettings goes back and forth, and the longest trip
// is kept. The tablesChanged handler is set before the save, or the notice could come too early to
// be heard. The new table is removed at the end because the next round uses the same folder and
// would otherwise count 10,001 tables instead of 10,000 and throw.
std::string largeLibraryScript(int count) {
  return std::string(kPrelude) + "const count = " + std::to_string(count) + ";" + R"(
const list = fetchList;
const out = {list: [], stall: 0};
await list();
for (let i = 0; i < 3; i++) {
  const t = clock();
  const text = await list();
  out.list.push(clock() - t);
  if (JSON.parse(text).length !== count) throw new Error('list gave ' + JSON.parse(text).length + ' tables');
}
let done = false;
const listed = list().then(() => { done = true; });
while (!done) {
  const t = clock();
  await post({op: 'getSettings'});
  out.stall = Math.max(out.stall, clock() - t);
  await new Promise(r => setTimeout(r, 2));
}
await listed;
const changed = new Promise(r => { KR.tablesChanged = r; });
const t = clock();
await post({op: 'save', name: 'Arrived', json: '{}'});
await changed;
const seen = JSON.parse(await list()).some(e => e.file === 'Arrived.pinball');
out.arrived = clock() - t;
if (!seen) throw new Error('the new table was not listed');
await post({op: 'remove', file: 'Arrived.pinball'});
return JSON.stringify(out);
)";
}

// The driver samples the process's peak about every 20 ms until the result appears, so the half
// second gives it up to 25 more looks after the last listing. It then expects the text "done".
std::string peakScript(int listings) {
  return std::string(kPrelude) + "for (let i = 0; i < " + std::to_string(listings) +
         "; i++) await fetchList(); await new Promise(r => setTimeout(r, 500)); return 'done';";
}

// Three cards are enough for an empty library; a fourth proves that a table from the library is
// shown. The second animation frame is requested inside the first, so its callback runs only once
// the frame with the cards has had its turn.
std::string menuScript(int count) {
  return std::string(kPrelude) + "const cards = " + std::to_string(count > 0 ? 4 : 3) + ";" + R"(
for (const t0 = performance.now(); document.querySelectorAll('#tables .card').length < cards;
     await new Promise(r => setTimeout(r, 5)))
  if (performance.now() - t0 > 60000) throw new Error('the menu showed no library');
await new Promise(r => requestAnimationFrame(() => requestAnimationFrame(r)));
return String(performance.timeOrigin + performance.now());
)";
}

// The drag starts at (40, 650), the centre of the first post. Each step asks for one frame
// callback before the pointer event and one after it. Callbacks of a frame run in the order they
// were requested, so a repaint that the move requests falls between the two, and their difference
// is its cost. The Edit button is looked up afresh each time, since the card appears only after
// the save.
std::string editorScript() {
  return std::string(kPrelude) + R"(
const app = TW.app.view;
const until = async test => {
  for (let i = 0; !test(); i++) {
    if (i > 1500) throw new Error('waited for ' + test);
    await new Promise(r => setTimeout(r, 20));
  }
};
const frame = () => new Promise(r => requestAnimationFrame(() => r(clock())));
await until(() => app.screen === 'menu');
// Every rail the check allows, in zigzags over the upper table, and 500 posts over the lower.
const walls = [{points: [[20, 1180], [20, 20], [580, 20], [580, 1180]]}];
for (let i = 0; walls.length < 9; i++) {
  const points = [];
  for (let k = 0; k < 370; k++) points.push([20 + (k * 1.4) % 560, 40 + i * 60 + (k % 2) * 4]);
  walls.push({points});
}
const posts = Array.from({length: 500}, (_, i) => ({at: [40 + (i % 25) * 20, 650 + Math.floor(i / 25) * 15], radius: 3}));
const table = {version: 2, name: 'Editor bench', size: [600, 1200], walls, posts,
  flippers: [{side: 'left', pivot: [180, 1085], length: 95, rest: 28, up: -28}, {side: 'right', pivot: [420, 1085], length: 95, rest: 152, up: 208}],
  plunger: {x: 560, top: 1100, width: 34}, drain: {y: 1180}};
await post({op: 'save', name: 'Editor bench', json: JSON.stringify(table)});
const edit = () => [...([...document.querySelectorAll('#tables .card')].find(c => c.dataset.file === 'Editor bench.pinball')
  ?.querySelectorAll('button') ?? [])].find(b => b.textContent === 'Edit');
await until(edit);
let t = clock();
edit().click();
const open = await frame() - t;
const marks = document.getElementById('editor-marks'), [x, y] = TW.app.renderer.toScreen(40, 650);
const pointer = (type, dx) => marks.dispatchEvent(new PointerEvent(type, {clientX: x + dx, clientY: y, pointerId: 1, bubbles: true}));
pointer('pointerdown', 0);
const drag = [];
for (let i = 1; i <= 150; i++) {
  const before = frame();
  pointer('pointermove', i % 40);
  const after = frame();
  drag.push(await after - await before);
}
pointer('pointerup', 0);
await post({op: 'remove', file: 'Editor bench.pinball'});
return JSON.stringify({open, drag});
)";
}

// timeOrigin plus now() is a time since the epoch, from which the driver subtracts the real-time
// stamp taken at exec.
std::string startupScript() {
  return R"(
await window.webkit.messageHandlers.kickrail.postMessage({op: 'getSettings'});
return String(performance.timeOrigin + performance.now());
)";
}

// The driver reads the figures by keys joined here, such as "getInFlight", and skips a missing key
// silently, so a new name must change in both places. An in-flight figure is a block's time shared
// among its 5,000 messages: 50 ms gives 10 µs.
std::string bridgeScript() {
  return std::string(kPrelude) + R"(
const get = {op: 'getSettings'}, playing = {op: 'playing', on: false};
// 20,000 of each, after a warm-up of 1,000: ten blocks of 2,000 one after another, and four
// blocks of five batches of 1,000 at once.
const out = {};
const measure = async (body, name) => {
  await sequential(body, 1, 1000);
  out[name + 'Sequential'] = await sequential(body, 10, 2000);
  await inFlight(body, 1, 1, 1000);
  out[name + 'InFlight'] = await inFlight(body, 4, 5, 1000);
};
await measure(get, 'get');
await measure(playing, 'playing');
return JSON.stringify(out);
)";
}

// The lists come before the saves, since Big.pinball would make 1,001 tables and fail the check;
// the driver deletes it between runs for the same reason.
std::string libraryScript() {
  return std::string(kPrelude) + R"(
const out = {list: [], save: []};
for (let i = 0; i < 6; i++) {
  const t = clock();
  const tables = await post({op: 'list'});
  out.list.push(clock() - t);
  if (tables.length !== )" + std::to_string(kTables) + R"( || tables[0].json.length !== )" +
                                std::to_string(kTableBytes) + R"()
    throw new Error('list gave ' + tables.length + ' tables');
}
)" + bigTable() + R"(
for (let i = 0; i < 11; i++) {
  const t = clock();
  const saved = await post({op: 'save', name: 'Big', json: big, over: true});
  out.save.push(clock() - t);
  if (saved.file !== 'Big.pinball') throw new Error('save gave ' + JSON.stringify(saved));
}
// The first of each is slower (the page and the host grow their buffers); it is left out.
out.list.shift();
out.save.shift();
return JSON.stringify(out);
)";
}

// The 14 bytes are the text around the parts. With parts of 35 bytes, 149,796 fit, which gives
// 5,242,874 bytes, six under kBigTableBytes. The fragment declares `part` and `big`, so a script
// that includes it cannot declare them again beside it.
std::string bigTable() {
  return R"(
const part = '{"kind":"bumper","x":512,"y":1024},';
const big = '{"parts":[' + part.repeat(Math.floor(()" + std::to_string(kBigTableBytes) +
         R"( - 14) / part.length)) + '{}]}';
)";
}

// The driver takes the second count, a mark alone, from each phase's count and divides by its
// messages: 10,050,000 less 50,000 over 1,000 messages is 10,000 each. A phase has to await its
// messages, or their work lands in the next count, and none of them may be refused, as a refusal
// writes a count of its own and shifts the rest.
std::string countedScript(const std::string& setup, const std::vector<Phase>& phases) {
  const std::string mark = "await post({op: 0}).catch(() => {});\n";
  std::string script = std::string(kPrelude) + setup + "\n" + mark + mark;
  for (const auto& phase : phases) script += phase.code + "\n" + mark;
  return script + "return 'done';\n";
}

}  // namespace bench
