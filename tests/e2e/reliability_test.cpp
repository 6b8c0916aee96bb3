// The program under failure: killed in the middle of saving, its page's process dying, and a long
// session of messages of every shape.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <thread>

#include "e2e/run.h"

namespace tw::e2e {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

pid_t startScript(Sandbox& s, const std::string& script) {
  return s.start({"--selftest", s.script(script).string(), s.out().string()});
}

// The seed of the kill delays: TILTWICK_SEED's when set, so that a failing run can be replayed,
// and printed either way.
unsigned seed() {
  const char* given = std::getenv("TILTWICK_SEED");
  unsigned seed = given ? unsigned(std::strtoul(given, nullptr, 10)) : std::random_device{}();
  std::printf("seed (TILTWICK_SEED): %u\n", seed);
  return seed;
}

// Waits until the file exists and holds the text, for at most the limit.
bool until(const fs::path& file, const std::string& text, std::chrono::seconds limit = 30s) {
  auto end = std::chrono::steady_clock::now() + limit;
  while (std::chrono::steady_clock::now() < end) {
    if (fs::exists(file) && slurp(file) == text) return true;
    std::this_thread::sleep_for(2ms);
  }
  return false;
}

// The processes whose parent is pid, with their short names.
std::vector<std::pair<pid_t, std::string>> children(pid_t pid) {
  std::vector<std::pair<pid_t, std::string>> found;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator("/proc", ec)) {
    auto stat = slurp(entry.path() / "stat");
    auto open = stat.find('('), close = stat.rfind(')');
    if (open == std::string::npos || close == std::string::npos) continue;
    std::istringstream rest(stat.substr(close + 2));
    char state;
    pid_t parent = 0;
    rest >> state >> parent;
    if (parent == pid) found.emplace_back(std::stoi(stat), stat.substr(open + 1, close - open - 1));
  }
  return found;
}

// The process's anonymous resident memory in kB (its heaps and stacks, not its mapped files), from /proc.
long resident(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind("RssAnon:", 0) == 0) return std::stol(line.substr(8));
  return -1;
}

std::string repeat(char c, size_t n, const std::string& end) { return std::string(n, c) + end; }

// Saving the same table and the settings over and over, killed at random moments: every file
// holds one complete text, and no half-written file ever shows up as a table.
TEST(Reliability, KilledWhileSavingLosesNothing) {
  Sandbox s;
  s.page("index.html", readyPage());
  const std::string texts[] = {repeat('a', 300000, "end-a"), repeat('b', 200000, "end-b")};
  auto table = s.out() / "Tables" / "Crash.pinball", settings = s.out() / "settings.json";
  auto go = s.out() / "Tables" / "Go.pinball";
  spit(table, texts[0]);
  spit(settings, texts[0]);
  const std::string script = R"(
    const texts = ['a'.repeat(300000) + 'end-a', 'b'.repeat(200000) + 'end-b'];
    const go = await post({op: 'save', name: 'Go', json: 'go', over: true});
    if (go.file !== 'Go.pinball') return 'go ' + JSON.stringify(go);
    for (let i = 0; ; i++) {
      const saved = await post({op: 'save', name: 'Crash', json: texts[i % 2], over: true});
      if (saved.file !== 'Crash.pinball') return 'save ' + JSON.stringify(saved);
      await post({op: 'setSettings', json: texts[(i + 1) % 2]});
    }
  )";

  std::mt19937 random(seed());
  std::uniform_int_distribution<int> delay(0, 400);
  int kills = 0, seen[2] = {0, 0};
  for (; kills < 50; ++kills) {
    fs::remove(go);
    pid_t pid = startScript(s, script);
    ASSERT_NE(pid, 0);
    bool started = until(go, "go");
    std::this_thread::sleep_for(std::chrono::milliseconds(delay(random)));
    kill(pid, SIGKILL);
    auto o = s.wait(pid, 10);
    ASSERT_TRUE(started) << "kill " << kills << ": the save loop never began\n" << o.result << o.log;
    ASSERT_FALSE(o.wrote) << "kill " << kills << ": the script ended: " << o.result;
    for (const auto& file : {table, settings}) {
      auto text = slurp(file);
      bool whole = text == texts[0] || text == texts[1];
      ASSERT_TRUE(whole) << "kill " << kills << ": " << file.filename() << " holds " << text.size()
                         << " bytes ending in " << text.substr(text.size() - std::min<size_t>(8, text.size()));
      ++seen[text == texts[1]];
    }
  }
  EXPECT_GT(seen[1], 0) << "no save ever finished between the kills";

  int leftovers = 0;
  for (const auto& entry : fs::directory_iterator(s.out() / "Tables"))
    if (entry.path() != table && entry.path() != go) ++leftovers;
  auto o = s.selftest(R"(
    const listed = await post({op: 'list'});
    return JSON.stringify(listed.map(e => [e.file, e.json.length]));
  )");
  auto length = std::to_string(slurp(table).size());
  EXPECT_EQ(o.result, "[[\"Crash.pinball\"," + length + "],[\"Go.pinball\",2]]\n") << o.log;
  std::printf("kills survived: %d; after them the files held the first text %d times and the "
              "second %d times; %d temporary files were left behind\n",
              kills, seen[0], seen[1], leftovers);
}

// Killed the moment an imported table file starts to arrive: whatever the kill left behind, no
// table in the library is a part of the file.
TEST(Reliability, KilledWhileImportingLeavesNoPartOfATable) {
  Sandbox s;
  s.page("index.html", readyPage());
  const auto big = repeat('i', 48 << 20, "end-i");
  spit(s.root() / "Big.pinball", big);
  auto tables = s.out() / "Tables";
  const std::string script = R"(
    await post({op: 'open', path: 'Big.pinball'});
    await new Promise(() => {});
  )";
  int caught = 0;
  for (int round = 0; round < 5; ++round) {
    fs::remove_all(tables);
    fs::create_directories(tables);
    pid_t pid = startScript(s, script);
    ASSERT_NE(pid, 0);
    auto end = std::chrono::steady_clock::now() + 30s;
    while (fs::is_empty(tables) && std::chrono::steady_clock::now() < end)
      std::this_thread::sleep_for(100us);
    ::kill(pid, SIGKILL);
    s.wait(pid, 10);
    ASSERT_FALSE(fs::is_empty(tables)) << "the import never began";
    bool whole = false;
    for (const auto& entry : fs::directory_iterator(tables)) {
      if (entry.path().extension() != ".pinball") continue;
      ASSERT_EQ(fs::file_size(entry.path()), big.size()) << entry.path().filename();
      whole = true;
    }
    caught += !whole;
  }
  auto o = s.selftest(R"(
    return JSON.stringify((await post({op: 'list'})).map(e => [e.file, e.json.length]));
  )");
  EXPECT_TRUE(o.result == "[]\n" || o.result == "[[\"Big.pinball\"," + std::to_string(big.size()) + "]]\n")
      << o.result;
  std::printf("imports killed before the file took its name: %d of 5\n", caught);
}

// The page's process dies while the page is ready and its script runs: the page is loaded again,
// becomes ready again, and the self-test script runs a second time with a working bridge.
TEST(Reliability, ADyingWebProcessReloadsThePage) {
  Sandbox s;
  s.page("index.html", readyPage());
  pid_t pid = startScript(s, R"(
    const runs = JSON.parse(await post({op: 'getSettings'})).runs || 0;
    await post({op: 'setSettings', json: JSON.stringify({runs: runs + 1})});
    // The first run waits for its end, with a reply still on its way.
    if (runs === 0) post({op: 'later'}), await new Promise(() => {});
    return 'run ' + (runs + 1) + ' ' + JSON.stringify(await post({op: 'list'}));
  )");
  ASSERT_NE(pid, 0);
  bool first = until(s.out() / "settings.json", "{\"runs\":1}");
  pid_t web = 0;
  for (const auto& [child, name] : children(pid))
    if (name.rfind("WebKitWebProces", 0) == 0) web = child;
  if (first && web) kill(web, SIGKILL);
  auto o = s.wait(pid, 60);
  ASSERT_TRUE(first) << o.log;
  ASSERT_NE(web, 0) << "no web process among the program's children";
  EXPECT_EQ(o.result, "run 2 []\n") << o.log;
  EXPECT_EQ(o.status, 0);
}

// 200,000 messages of every shape and size, malformed ones among them, posted in batches: each gets
// one answer of the kind its shape calls for, and the program's memory stays where it was.
TEST(Reliability, ALongSessionAnswersEveryMessageAndKeepsItsMemory) {
  Sandbox s;
  s.page("index.html", readyPage());
  pid_t pid = startScript(s, R"(
    let state = 0x2545f491;
    const rand = n => {
      state ^= state << 13; state ^= state >>> 17; state ^= state << 5;
      return (state >>> 0) % n;
    };
    const pick = list => list[rand(list.length)];
    const pieces = ['a', 'Z', '0', ' ', '.', '/', ':', '\\', '"', '\n', '\r\n', '\0', 'é', 'e\u0301',
                    '🎱', '\u2028', '\ud800', '\udfff', '中', '\t'];
    const text = n => {
      let t = '';
      for (let i = 0; i < Math.min(n, 64); i++) t += pick(pieces);
      return n > 64 ? t.repeat(Math.ceil(n / 64)) : t;
    };
    const size = () => rand(100) ? pick([0, 1, 2, 5, 10, 20, 50, 100, 1000, rand(5000)]) : rand(100000);
    const nested = n => { let d = {}; for (let i = 0; i < n; i++) d = rand(2) ? {d} : [d]; return d; };
    const value = depth => {
      switch (rand(depth > 3 ? 5 : 7)) {
        case 0: return text(size());
        case 1: return pick([0, -0, 1, -1, 2.5, 1e308, -5e-324, NaN, Infinity, -Infinity, 2 ** 53, 2 ** 64]);
        case 2: return rand(2) === 1;
        case 3: return null;
        case 4: return undefined;
        case 5: return Array.from({length: rand(5)}, () => value(depth + 1));
        default: {
          const o = {};
          for (let i = rand(5); i-- > 0;) o[text(1 + rand(6))] = value(depth + 1);
          return o;
        }
      }
    };
    // Extra entries every command ignores.
    const junk = body => {
      for (let i = rand(3); i-- > 0;) body['x' + text(rand(4))] = value(1);
      return body;
    };
    const notString = () => pick([1, true, null, [], {}, ['list']]);
    const bad = {error: 'bad message'}, anyError = {error: true};
    const isTrue = v => v === true;
    const cannot = v => JSON.stringify(v) === JSON.stringify({error: "That name can't be used."});

    // Shapes of messages with what their answers must be, and how often each comes. Writes cost
    // the most (each is flushed to the disk), so they come rarer than the rest.
    const shapes = [
      [4, () => [pick([text(size()), 7, 2.5, true, null, undefined, [], [{op: 'list'}]]), bad]],
      [4, () => [junk({}), bad]],
      [4, () => [junk({op: notString()}), bad]],
      [4, () => [junk({op: 'list'}), {value: v => Array.isArray(v) &&
                 v.every(e => typeof e.file === 'string' && typeof e.json === 'string')}]],
      [4, () => [junk({op: 'getSettings'}), {value: v => typeof v === 'string'}]],
      [1, () => [junk({op: 'setSettings', json: rand(4) ? text(size()) : value(1)}), {value: isTrue}]],
      [1, () => {
        const name = 't' + rand(5), over = pick([true, false, 'true', 1]);
        return [junk({op: 'save', name, json: text(size()), over}), {value: v =>
                JSON.stringify(v) === JSON.stringify({file: name + '.pinball'}) ||
                (over !== true && JSON.stringify(v) === '{"exists":true}')}];
      }],
      [2, () => [junk({op: 'save', name: pick(['...', '', ' . ', '.pinball', 7]), json: 'x'}),
                 {value: cannot}]],
      [2, () => [junk({op: 'save', name: 'fine', json: pick([undefined, 1, null, {}])}), {value: cannot}]],
      [2, () => [junk({op: 'remove', file: pick(['', '...', 3, null])}), {error: 'bad name'}]],
      [2, () => [junk({op: 'remove', file: 'nothing here ' + rand(1000)}), anyError]],
      [4, () => [junk({op: 'x-' + text(rand(10)), w: 'wide', h: 600, name: 3}), {value: isTrue}]],
      [3, () => [junk(pick([{op: 'key'}, {op: 'key', code: 1e9, down: true}, {op: 'open'}])), anyError]],
      // Entries no command reads are never looked at, however they are shaped.
      [1, () => {
        const cyclic = {op: 'getSettings'};
        cyclic.self = cyclic;
        return [cyclic, {value: v => typeof v === 'string'}];
      }],
      [1, () => [{op: 'getSettings', deep: nested(300 + rand(100))}, {value: v => typeof v === 'string'}]],
      [1, () => [{op: nested(300 + rand(100))}, bad]],
      [2, () => [junk({op: 'playing', on: pick([true, false, 'true', 1, undefined])}), {value: isTrue}]],
      [1, () => [junk({op: 'quit'}), {value: isTrue}]],
      [2, () => [junk({op: 'rumble', left: value(3), right: pick([0, 0.5, 1, 2, -1]), ms: value(3)}),
                 {value: v => ['ok', 'no', 'none'].includes(v)}]],
    ];
    const weights = shapes.reduce((sum, [weight]) => sum + weight, 0);
    const message = () => {
      let at = rand(weights);
      for (const [weight, make] of shapes) if ((at -= weight) < 0) return make();
    };
    const fits = (expected, got) => expected.error !== undefined
      ? 'error' in got && (expected.error === true || got.error === expected.error)
      : 'value' in got && expected.value(got.value);
    // A body may be cyclic, which JSON.stringify refuses.
    const show = body => { try { return JSON.stringify(body); } catch { return String(body.op); } };
    const answer = body => post(body).then(value => ({value}), e => ({error: e.message}));
    // Tells the test how many messages have been answered, so it can read the memory then.
    const phase = async count => {
      await post({op: 'save', name: 'phase', json: String(count), over: true});
      await sleep(100);
    };

    const total = 200000, batch = 2000, seed = state;
    let wrong = 0, first = '';
    for (let sent = 0; sent < total; sent += batch) {
      if (sent && sent % 10000 === 0) await phase(sent);
      if (sent === total / 2) state = seed;
      // Full screen twice a batch, so the window is back at its size whenever memory is read.
      const messages = Array.from({length: batch - 2}, message);
      messages.push([{op: 'full'}, {value: isTrue}], [{op: 'full', on: false}, {value: isTrue}]);
      const answers = await Promise.race([
        Promise.all(messages.map(([body]) => answer(body))),
        sleep(60000).then(() => null)]);
      if (!answers) return 'no answer within a minute in the batch from ' + sent;
      answers.forEach((got, i) => {
        if (fits(messages[i][1], got)) return;
        if (!wrong++) first = show(messages[i][0]).slice(0, 300) + ' got ' +
                              JSON.stringify(got).slice(0, 300);
      });
    }
    await phase(total);
    return 'answered ' + total + ', wrong ' + wrong + ' ' + first;
  )");
  ASSERT_NE(pid, 0);
  // The process's own memory after every 10,000 answers. Where it stands at any moment depends on
  // the messages just answered (a large settings text read back by a whole batch, the script
  // values collected in waves), by several megabytes, so the second half replays the first: the
  // same messages must leave it where they left it, and a leak shows as the whole second half
  // standing higher. Its lowest reading may be at most 8 MB above the first half's.
  constexpr int kReadings = 20;
  std::vector<long> kb;
  for (int count = 10000; count <= 10000 * kReadings; count += 10000) {
    if (!until(s.out() / "Tables" / "phase.pinball", std::to_string(count), 300s)) break;
    kb.push_back(resident(pid));
  }
  auto o = s.wait(pid, 60);
  ASSERT_EQ(kb.size(), std::size_t(kReadings)) << o.result << o.log;
  EXPECT_EQ(o.result, "answered 200000, wrong 0 \n");
  std::printf("anonymous memory (kB) after each 10,000 messages:");
  for (long k : kb) std::printf(" %ld", k);
  std::printf("\n");
  auto half = kb.begin() + kReadings / 2;
  long first = *std::min_element(kb.begin(), half), second = *std::min_element(half, kb.end());
  EXPECT_LT(second - first, 8192) << "the replay stood " << second - first << " kB higher";
}

// The same kind of failure without a dying process is still the script's failure.
TEST(Reliability, AValueThePageCannotHandOverStillFails) {
  Sandbox s;
  s.page("index.html", readyPage());
  auto o = s.selftest("return Symbol('x')");
  EXPECT_EQ(o.result.rfind("FAILED ", 0), 0u) << o.result;
  EXPECT_EQ(o.status, 0);
}

}  // namespace
}  // namespace tw::e2e
