#include <gtest/gtest.h>
#include <unistd.h>

#include "e2e/run.h"

namespace tw::e2e {
namespace {

TEST(Library, SaveListRemoveAndSettingsThroughTheBridge) {
  Sandbox s;
  s.page("index.html", readyPage());
  auto o = s.selftest(R"(
    const unit = '🎱e\u0301\u2028\u0000ä中文"\\\n';
    const big = unit.repeat(Math.ceil(5e6 / unit.length));
    const steps = [];
    steps.push(await post({op: 'save', name: 'Big One', json: big}));
    steps.push(await post({op: 'save', name: 'Big One', json: 'x'}));
    steps.push(await post({op: 'save', name: 'A/B', json: '{}', extra: [1, 2]}));
    steps.push(await post({op: 'save', name: '...', json: '{}'}));
    const listed = await post({op: 'list'});
    steps.push(listed.map(e => e.file));
    steps.push(listed[1].json === big);
    const fetched = await (await fetch('tiltwick:list')).text();
    steps.push(JSON.stringify(JSON.parse(fetched)) === JSON.stringify(listed));
    const nothing = await fetch('tiltwick:nothing');
    steps.push([nothing.status, nothing.statusText]);
    steps.push(await post({op: 'remove', file: 'A-B.pinball'}));
    steps.push((await post({op: 'list'})).map(e => e.file));
    steps.push(await post({op: 'remove', file: ''}).catch(e => 'error ' + e.message));
    steps.push(await post({op: 'setSettings', json: big}));
    steps.push((await post({op: 'getSettings'})) === big);
    steps.push(await post({op: 'reveal'}));
    return JSON.stringify(steps);
  )");
  EXPECT_EQ(o.result,
            R"([{"file":"Big One.pinball"},{"exists":true},{"file":"A-B.pinball"},)"
            R"({"error":"That name can't be used."},["A-B.pinball","Big One.pinball"],true,true,[500,"no such address"],true,)"
            R"(["Big One.pinball"],"error bad name",true,true,true])"
            "\n");
  std::string unit = "🎱e\xcc\x81\xe2\x80\xa8" + std::string(1, '\0') + "ä中文\"\\\n";
  std::string big;
  while (big.size() < 5000000 * unit.size() / 12) big += unit;  // the page's unit is 12 UTF-16 units
  EXPECT_EQ(slurp(s.out() / "Tables" / "Big One.pinball"), big);
  EXPECT_EQ(slurp(s.out() / "settings.json"), big);
  // "reveal" reached the desktop's handler for folders: the sandbox's stand-in.
  for (int i = 0; i < 500 && !std::filesystem::exists(s.revealed()); ++i) usleep(10000);
  EXPECT_EQ(slurp(s.revealed()), (s.out() / "Tables").string() + "\n");
}

// With no program that opens folders (no file manager on the bus, none registered: the data
// folders hold the MIME database alone), the page hears where the folder is.
TEST(Library, AFolderNoProgramCanShowIsNamedToThePage) {
  Sandbox s;
  std::filesystem::remove_all(s.root() / "data" / "applications");  // the sandbox's stand-in
  std::filesystem::remove(s.root() / "config" / "mimeapps.list");
  std::filesystem::create_directories(s.root() / "shared");
  std::filesystem::create_directory_symlink("/usr/share/mime", s.root() / "shared" / "mime");
  s.env["XDG_DATA_DIRS"] = (s.root() / "shared").string();
  s.page("index.html", readyPage());
  auto o = s.selftest(R"(
    const told = new Promise(r => { KR.tablesFolderUnshown = r; });
    return [await post({op: 'reveal'}), await told].join();
  )");
  EXPECT_EQ(o.result, "true," + (s.out() / "Tables").string() + "\n") << o.log;
}

// The shipped page's menu follows the tables folder while the program runs: a table copied in by
// hand appears, one taken out goes, and the menu stays where it was.
TEST(Library, TablesCopiedInOrTakenOutByHandReachTheMenu) {
  namespace fs = std::filesystem;
  Sandbox s;
  s.shippedPage();
  auto castle = slurp(fs::path(TILTWICK_WEB_DIR) / ".." / "examples" / "Castle.pinball");
  auto tables = s.out() / "Tables";
  spit(tables / "Gone.pinball", castle);
  auto script = s.script(R"(
    const files = () => [...document.querySelectorAll('#tables .card[data-file]')].map(c => c.dataset.file);
    const seen = [await until(() => files().includes('Gone.pinball'))];
    await post({op: 'shot', name: 'listed.png'});
    seen.push(await until(() => files().includes('Hand.pinball')));
    await post({op: 'shot', name: 'appeared.png'});
    seen.push(await until(() => !files().includes('Gone.pinball')), files(), TW.app.view.screen);
    return JSON.stringify(seen);
  )");
  auto pid = s.start({"--selftest", script.string(), s.out().string()});
  auto waitFor = [](const fs::path& file) {
    for (int i = 0; i < 2000 && !fs::exists(file); ++i) usleep(10000);
  };
  waitFor(s.out() / "listed.png");
  spit(s.root() / "Hand.pinball", castle);
  fs::rename(s.root() / "Hand.pinball", tables / "Hand.pinball");  // as a file manager's copy lands
  waitFor(s.out() / "appeared.png");
  fs::remove(tables / "Gone.pinball");
  auto o = s.wait(pid, 60);
  EXPECT_EQ(o.result, R"([true,true,true,["Hand.pinball"],"menu"])" "\n") << o.log;
}

}  // namespace
}  // namespace tw::e2e
