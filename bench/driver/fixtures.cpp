#include "driver/fixtures.h"

#include <cstdio>

#include "driver/spawn.h"

namespace bench {

namespace {

// Posting, and timing whole runs of posts: the page clock ticks in whole milliseconds, so only
// totals over many calls are read.
const char* const kPrelude = R"(
const post = body => window.webkit.messageHandlers.kickrail.postMessage(body);
const clock = () => performance.now();
async function sequential(body, count) {
  const t = clock();
  for (let i = 0; i < count; i++) await post(body);
  return (clock() - t) * 1000 / count;
}
async function inFlight(body, count, batches) {
  const t = clock();
  for (let b = 0; b < batches; b++) await Promise.all(Array.from({length: count}, () => post(body)));
  return (clock() - t) * 1000 / (count * batches);
}
// Whether the program answers the op at once as a command of its own.
const answers = body => Promise.race([post(body).then(() => true, () => false),
                                      new Promise(done => setTimeout(() => done(false), 100))]);
)";

std::string table(int n) {
  char name[32];
  std::snprintf(name, sizeof name, "Table %04d", n);
  std::string text = std::string("{\"name\":\"") + name + "\",\"parts\":[";
  for (int i = 0; text.size() + 64 < kTableBytes; ++i)
    text += "{\"kind\":\"bumper\",\"x\":" + std::to_string(i * 7 % 1000) + ",\"y\":" + std::to_string(i * 13 % 2000) + "},";
  text += "{}]}";
  text.resize(kTableBytes - 2, ' ');
  return text + "\n}";
}

}  // namespace

fs::path resources(const fs::path& folder, const std::string& body) {
  spit(folder / "web" / "index.html",
       "<!doctype html><meta charset=utf-8><script>window.KR={app:{ready:Promise.resolve()},"
       "openFile(){},pad(){},padHere(){},padGone(){}};" + body + "</script>");
  return folder;
}

const char* const kLoaded = R"(
addEventListener('load', () => window.webkit.messageHandlers.kickrail.postMessage(
  {op: 'setSettings', json: 'loaded'}));
)";

void tables(const fs::path& folder) {
  for (int n = 1; n <= kTables; ++n) {
    char name[32];
    std::snprintf(name, sizeof name, "Table %04d.pinball", n);
    spit(folder / name, table(n));
  }
}

std::string startupScript() {
  return R"(
await window.webkit.messageHandlers.kickrail.postMessage({op: 'getSettings'});
return String(performance.timeOrigin + performance.now());
)";
}

std::string bridgeScript() {
  return std::string(kPrelude) + R"(
const get = {op: 'getSettings'}, playing = {op: 'playing', on: false};
const out = {};
await sequential(get, 1000);
out.getSequential = await sequential(get, 20000);
await inFlight(get, 1000, 1);
out.getInFlight = await inFlight(get, 1000, 10);
if (await answers(playing)) {
  await sequential(playing, 1000);
  out.playingSequential = await sequential(playing, 20000);
  await inFlight(playing, 1000, 1);
  out.playingInFlight = await inFlight(playing, 1000, 10);
}
return JSON.stringify(out);
)";
}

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
const part = '{"kind":"bumper","x":512,"y":1024},';
const big = '{"parts":[' + part.repeat(Math.floor(()" + std::to_string(kBigTableBytes) +
                                R"( - 14) / part.length)) + '{}]}';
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

}  // namespace bench
