// Hostile input from the disk, the desktop and the command line: one row per fault, each run
// against the real program in a sandbox of its own.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <map>

#include <nlohmann/json.hpp>

#include "e2e/run.h"

namespace tw::e2e {
namespace {

namespace fs = std::filesystem;

const char* kPoster = R"(
  const post = body => window.webkit.messageHandlers.kickrail.postMessage(body);
  const files = async () => (await post({op: 'list'})).map(e => e.file + ':' + e.json.length);
)";

void sparse(const fs::path& file, std::uintmax_t size) {
  spit(file, "");
  fs::resize_file(file, size);
}

void fifo(const fs::path& file) {
  fs::create_directories(file.parent_path());
  ASSERT_EQ(mkfifo(file.c_str(), 0644), 0) << file;
}

// As if a write had been killed an hour ago.
void stale(const fs::path& file) {
  spit(file, "cut short");
  fs::last_write_time(file, fs::file_time_type::clock::now() - std::chrono::hours(1));
}

bool logged(const Outcome& o, const std::string& part) {
  for (const auto& line : o.lines)
    if (line.find(part) != std::string::npos) return true;
  return false;
}

struct Row {
  const char* fault;
  std::function<Outcome(Sandbox&)> act;
  std::function<void(Sandbox&, const Outcome&)> check;
};

Outcome script(Sandbox& s, const std::string& body, double limit = 60) {
  return s.selftest(std::string(kPoster) + body, limit);
}

const Row kRows[] = {
    {"commands act on the entry list gave, not on a look-alike",
     [](Sandbox& s) {
       for (auto [mine, theirs] : {std::pair{"Q: A", "Q- A"}, {"Night ", "Night"},
                                   {"Cafe\u0301", "Caf\u00e9"}, {".hidden", "hidden"}}) {
         spit(s.out() / "Tables" / (std::string(mine) + ".pinball"), "imported");
         spit(s.out() / "Tables" / (std::string(theirs) + ".pinball"), "own");
       }
       return script(s, R"(
         for (const e of await post({op: 'list'}))
           if (e.json === 'imported') await post({op: 'remove', file: e.file});
         return JSON.stringify((await post({op: 'list'})).map(e => e.json));
       )");
     },
     [](Sandbox&, const Outcome& o) { EXPECT_EQ(o.result, R"(["own","own","own","own"])" "\n"); }},

    {"a folder is never imported",
     [](Sandbox& s) {
       spit(s.root() / "folder" / "t.pinball", "{}");
       return script(s, R"(
         for (const path of ['folder', '.', '']) await post({op: 'open', path});
         return (await files()).length;
       )");
     },
     [](Sandbox& s, const Outcome& o) {
       EXPECT_EQ(o.result, "0\n");
       EXPECT_EQ(o.lines.size(), 3u) << o.log;
       EXPECT_TRUE(logged(o, "it is a folder")) << o.log;
       EXPECT_TRUE(fs::is_empty(s.out() / "Tables"));
     }},

    {"a 2 GiB table or settings file is never handed to the page; a larger import is refused",
     [](Sandbox& s) {
       sparse(s.out() / "Tables" / "big.pinball", std::uintmax_t(2) << 30);
       sparse(s.out() / "settings.json", std::uintmax_t(2) << 30);
       spit(s.out() / "Tables" / "small.pinball", "{}");
       sparse(s.root() / "huge.pinball", (std::uintmax_t(64) << 20) + 1);
       return script(s, R"(
         const seen = [await files(), await post({op: 'getSettings'})];
         await post({op: 'open', path: 'huge.pinball'});
         seen.push(await files());
         return JSON.stringify(seen);
       )");
     },
     [](Sandbox& s, const Outcome& o) {
       EXPECT_EQ(o.result, R"([["big.pinball:0","small.pinball:2"],"{}",["big.pinball:0","small.pinball:2"]])" "\n");
       EXPECT_TRUE(logged(o, "larger than 64 MiB")) << o.log;
       EXPECT_EQ(fs::file_size(s.out() / "settings.json"), std::uintmax_t(2) << 30);
     }},

    {"pipes and devices are never waited on or read",
     [](Sandbox& s) {
       fifo(s.out() / "Tables" / "pipe.pinball");
       fs::create_symlink("/dev/zero", s.out() / "Tables" / "zero.pinball");
       fifo(s.out() / "settings.json");
       fifo(s.root() / "in.pinball");
       return script(s, R"(
         const seen = [await files(), await post({op: 'getSettings'})];
         await post({op: 'open', path: 'in.pinball'});
         return JSON.stringify(seen);
       )", 30);
     },
     [](Sandbox& s, const Outcome& o) {
       EXPECT_EQ(o.result, R"([["pipe.pinball:0","zero.pinball:0"],"{}"])" "\n");
       EXPECT_TRUE(logged(o, "not a regular file")) << o.log;
       EXPECT_FALSE(fs::exists(s.out() / "Tables" / "in.pinball"));
     }},

    {"an import reads what it copies, also from a file that tells size 0",
     [](Sandbox& s) { return script(s, "await post({op: 'open', path: '/proc/version'}); return 'ok';"); },
     [](Sandbox& s, const Outcome& o) {
       EXPECT_EQ(o.result, "ok\n");
       EXPECT_EQ(slurp(s.out() / "Tables" / "version.pinball"), slurp("/proc/version"));
       EXPECT_FALSE(slurp("/proc/version").empty());
     }},

    {"names of the longest legal lengths are saved and imported",
     [](Sandbox& s) {
       spit(s.root() / (std::string(247, 'l') + ".pinball"), "{}");
       return script(s, R"(
         const seen = [];
         for (const n of ['m'.repeat(241), 'n'.repeat(247)])
           seen.push((await post({op: 'save', name: n, json: '{}'})).file?.length);
         await post({op: 'open', path: 'l'.repeat(247) + '.pinball'});
         seen.push((await post({op: 'list'})).map(e => e.file[0] + e.file.length));
         return JSON.stringify(seen);
       )");
     },
     [](Sandbox& s, const Outcome& o) {
       EXPECT_EQ(o.result, R"([249,255,["l255","m249","n255"]])" "\n") << o.log;
       EXPECT_EQ(std::distance(fs::directory_iterator(s.out() / "Tables"), fs::directory_iterator()), 3);
     }},

    {"temporary files of killed writes are swept at start-up",
     [](Sandbox& s) {
       stale(s.out() / "Tables" / ".tiltwick-Ab12Cd");
       stale(s.out() / ".tiltwick-Zz99Yy");
       spit(s.out() / "Tables" / "keep.pinball.Ab12Cd", "not ours");
       return script(s, "await post({op: 'list'}); await post({op: 'getSettings'}); return 'ok';");
     },
     [](Sandbox& s, const Outcome& o) {
       EXPECT_EQ(o.result, "ok\n");
       EXPECT_FALSE(fs::exists(s.out() / "Tables" / ".tiltwick-Ab12Cd"));
       EXPECT_FALSE(fs::exists(s.out() / ".tiltwick-Zz99Yy"));
       EXPECT_TRUE(fs::exists(s.out() / "Tables" / "keep.pinball.Ab12Cd"));
     }},

    {"names that are not UTF-8 are left out of the list and imported under UTF-8 names",
     [](Sandbox& s) {
       s.page("index.html", readyPage("<script>KR.openFile = f => (window.opened ||= []).push(f);</script>"));
       spit(s.out() / "Tables" / "caf\xe9.pinball", "{}");
       spit(s.root() / "in\xe9.pinball", "{}");
       spit(s.root() / "script.js", std::string(kPoster) + R"(
         await new Promise(r => setTimeout(r, 300));
         return JSON.stringify([await files(), window.opened]);
       )");
       return s.run({"--selftest", (s.root() / "script.js").string(), s.out().string(),
                     (s.root() / "in\xe9.pinball").string()});
     },
     [](Sandbox&, const Outcome& o) {
       EXPECT_EQ(o.result, "[[\"in\ufffd.pinball:2\"],[\"in\ufffd.pinball\"]]\n");
       EXPECT_EQ(o.log.find("CRITICAL"), std::string::npos) << o.log;
     }},

    {"the carry-over gets past entries it cannot copy",
     [](Sandbox& s) {
       auto former = s.root() / "data" / "Kickrail";
       fs::create_directories(former);
       fs::create_symlink("nowhere", former / "a-dangling-link");
       fifo(former / "b-fifo");
       fs::create_symlink("/dev/null", former / "c-device");
       spit(former / "settings.json", "{\"kept\":1}");
       spit(former / "Tables" / "t.pinball", "{}");
       s.page("index.html", readyPage(R"(<script>
         const post = body => window.webkit.messageHandlers.kickrail.postMessage(body);
         post({op: 'list'}).then(() => post({op: 'quit'}));
       </script>)"));
       return s.run({}, 30);
     },
     [](Sandbox& s, const Outcome& o) {
       auto support = s.root() / "data" / "Tiltwick";
       EXPECT_EQ(o.status, 0) << o.log;
       EXPECT_EQ(slurp(support / "settings.json"), "{\"kept\":1}");
       EXPECT_EQ(slurp(support / "Tables" / "t.pinball"), "{}");
       EXPECT_TRUE(fs::is_symlink(support / "a-dangling-link"));
       EXPECT_TRUE(fs::is_fifo(s.root() / "data" / "Kickrail" / "b-fifo"));
     }},

    {"an unknown option is one line and a non-zero exit",
     [](Sandbox& s) { return s.run({"--bogus"}, 20); },
     [](Sandbox&, const Outcome& o) {
       EXPECT_GT(o.status, 0);
       ASSERT_EQ(o.lines.size(), 1u) << o.log;
       EXPECT_NE(o.lines[0].find("--bogus"), std::string::npos) << o.log;
     }},

    {"--help answers and exits at once, logging nothing",
     [](Sandbox& s) { return s.run({"--help"}, 20); },
     [](Sandbox&, const Outcome& o) {
       EXPECT_EQ(o.status, 0) << o.log;
       EXPECT_TRUE(o.lines.empty()) << o.log;
     }},

    {"an unknown option after a self-test is one line and a non-zero exit, not a hang",
     [](Sandbox& s) {
       spit(s.root() / "s.js", "return 'ok'");
       return s.run({"--selftest", (s.root() / "s.js").string(), s.out().string(), "--foo"}, 20);
     },
     [](Sandbox&, const Outcome& o) {
       EXPECT_GT(o.status, 0);
       EXPECT_EQ(o.lines.size(), 1u) << o.log;
       EXPECT_FALSE(o.wrote);
     }},

    {"a second --selftest is not looked at",
     [](Sandbox& s) {
       spit(s.root() / "a.js", "return 'a'");
       spit(s.root() / "b.js", "return 'b'");
       return s.run({"--selftest", (s.root() / "a.js").string(), s.out().string(), "--selftest",
                     (s.root() / "b.js").string(), (s.root() / "out2").string()}, 30);
     },
     [](Sandbox& s, const Outcome& o) {
       EXPECT_EQ(o.status, 0) << o.log;
       EXPECT_EQ(o.result, "a\n");
       EXPECT_FALSE(fs::exists(s.root() / "out2"));
     }},

    {"an accelerator acts on the key press only",
     [](Sandbox& s) {
       return script(s, R"(
         const resized = new Promise(r => addEventListener('resize', r, {once: true}));
         await post({op: 'key', code: 3, down: true, flags: 0x140000, ch: 'f'});
         await post({op: 'key', code: 3, down: false, flags: 0x140000, ch: 'f'});
         await Promise.race([resized, new Promise(r => setTimeout(r, 3000))]);
         await new Promise(r => setTimeout(r, 500));
         return innerWidth === screen.width && innerHeight === screen.height;
       )");
     },
     [](Sandbox&, const Outcome& o) { EXPECT_EQ(o.result, "true\n"); }},

    {"a self-test result that cannot be written is a failing status",
     [](Sandbox& s) {
       spit(s.root() / "s.js", "return 'ok'");
       spit(s.root() / "a-file", "not a folder");
       auto missing = s.run({"--selftest", (s.root() / "s.js").string(), (s.root() / "missing").string()});
       auto file = s.run({"--selftest", (s.root() / "s.js").string(), (s.root() / "a-file").string()});
       EXPECT_EQ(file.status, 1) << file.log;
       EXPECT_EQ(file.lines.size(), 1u) << file.log;
       return missing;
     },
     [](Sandbox&, const Outcome& o) {
       EXPECT_EQ(o.status, 1) << o.log;
       ASSERT_EQ(o.lines.size(), 1u) << o.log;
       EXPECT_NE(o.lines[0].find("result"), std::string::npos) << o.log;
     }},
};

TEST(Hostile, EachFaultIsMended) {
  for (const auto& row : kRows) {
    SCOPED_TRACE(row.fault);
    Sandbox s;
    s.page("index.html", readyPage());
    auto o = row.act(s);
    EXPECT_NE(o.status, -1) << "killed after its time limit: " << o.log;
    row.check(s, o);
  }
}

// Two instances sharing a folder save the same new names at the same moment: each name is told
// "file" to exactly one of them, and holds that one's text.
TEST(Hostile, TwoInstancesNeverBothCreateTheSameName) {
  Sandbox s;
  s.page("index.html", readyPage());
  auto body = [](const char* who) {
    return std::string(kPoster) + "const who = '" + who + "';" + R"(
      const text = who.repeat(1 << 20);
      await post({op: 'save', name: 'ready ' + who, json: '{}'});
      while (!(await post({op: 'list'})).some(e => e.file === 'go.pinball'))
        await new Promise(r => setTimeout(r, 5));
      const mine = [];
      for (let i = 0; i < 100; i++)
        if ((await post({op: 'save', name: 'n' + i, json: text})).file) mine.push('n' + i);
      await post({op: 'save', name: 'report ' + who, json: JSON.stringify(mine)});
      return 'done';
    )";
  };
  spit(s.root() / "a.js", body("a"));
  spit(s.root() / "b.js", body("b"));
  auto a = s.start({"--selftest", (s.root() / "a.js").string(), s.out().string()});
  auto b = s.start({"--selftest", (s.root() / "b.js").string(), s.out().string()});
  auto tables = s.out() / "Tables";
  for (int i = 0; i < 3000 && !(fs::exists(tables / "ready a.pinball") && fs::exists(tables / "ready b.pinball")); ++i)
    usleep(10000);
  spit(tables / "go.pinball", "{}");
  s.wait(a);
  s.wait(b);
  std::map<std::string, int> told;
  for (const char* who : {"a", "b"}) {
    auto mine = nlohmann::json::parse(slurp(tables / ("report " + std::string(who) + ".pinball")), nullptr, false);
    ASSERT_TRUE(mine.is_array()) << who;
    for (const auto& name : mine) {
      ++told[name];
      auto text = slurp(tables / (name.get<std::string>() + ".pinball"));
      EXPECT_EQ(text, std::string(1 << 20, *who)) << name;
    }
  }
  EXPECT_EQ(told.size(), 100u);
  for (const auto& [name, count] : told) EXPECT_EQ(count, 1) << name;
}

}  // namespace
}  // namespace tw::e2e
