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

// Helper pasted in front of a page script, where `post` must already be in scope. `files()` turns
// a listing into strings such as "small.pinball:2", so a row can compare names and text lengths
// without pulling whole tables into its result.
const char* kPoster = R"(
  const files = async () => (await post({op: 'list'})).map(e => e.file + ':' + e.json.length);
)";

// The file gets its size from `resize_file`, with no data written. The added range reads as zeros,
// and where the file system supports holes it takes next to no disk space, so gigabyte rows stay
// quick.
void sparse(const fs::path& file, std::uintmax_t size) {
  spit(file, "");
  fs::resize_file(file, size);
}

// Opening a FIFO to read normally blocks until a writer comes, and no row ever opens one to write,
// so a program that opens it plainly hangs until its time limit. A failed ASSERT leaves only this
// helper; the calling row goes on.
void fifo(const fs::path& file) {
  fs::create_directories(file.parent_path());
  ASSERT_EQ(mkfifo(file.c_str(), 0644), 0) << file;
}

// As if a write had been killed an hour ago.
void stale(const fs::path& file) {
  // The text goes in first, because writing it would set the modification time back to now.
  spit(file, "cut short");
  fs::last_write_time(file, fs::file_time_type::clock::now() - std::chrono::hours(1));
}

// Matches a case-sensitive part of a single line, so rows depend on the telling words of a message
// and not on its full text.
bool logged(const Outcome& o, const std::string& part) {
  for (const auto& line : o.lines)
    if (line.find(part) != std::string::npos) return true;
  return false;
}

// One fault: `act` lays out the sandbox, runs the program and returns the last outcome; `check`
// then gets the same sandbox, so it can also look at what was left on disk. Rows that need two
// runs check the first one inside `act`.
struct Row {
  const char* fault;
  std::function<Outcome(Sandbox&)> act;
  std::function<void(Sandbox&, const Outcome&)> check;
};

// Runs `body` after kPoster, so it may call `files()`. The value it returns ends up in
// `Outcome::result` with a newline after it, which is why the expected texts end in "\n".
Outcome script(Sandbox& s, const std::string& body, double limit = 60) {
  return s.selftest(std::string(kPoster) + body, limit);
}

// What the page is given, whether the new settings are taken, and what the page is told.
const char* kKeptAside = R"(
  KR.settingsKept = f => (window.kept ||= []).push(f);
  const seen = [await post({op: 'getSettings'}), await post({op: 'setSettings', json: '{"new":1}'})];
  for (let i = 0; i < 50 && !window.kept; i++) await new Promise(r => setTimeout(r, 20));
  return JSON.stringify(seen.concat([window.kept ?? null]));
)";

// The program in normal mode on the sandbox's folders, quitting once the page's step is done.
Outcome normal(Sandbox& s, const std::string& step) {
  // Replaces the page the test wrote before calling the row. `step` must be an expression that
  // gives a promise: quit is posted only once it resolves, so a rejected step leaves the program
  // running until the limit.
  s.page("index.html", readyPage("<script>" + step + ".then(() => post({op: 'quit'}));</script>"));
  return s.run({}, 30);
}

const Row kRows[] = {
    {"commands act on the entry list gave, not on a look-alike",
     [](Sandbox& s) {
       // Each "imported" name has an "own" neighbour that differs by one character, an edge space,
       // a leading dot or only the Unicode form of é. A remove that tidied the name before looking
       // it up could hit the neighbour, and then the four left over would not all be "own".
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
       // The folder holds a table, so importing the folder or walking into it would show up in the
       // listing.
       spit(s.root() / "folder" / "t.pinball", "{}");
       return script(s, R"(
         for (const path of ['folder', '.', '']) await post({op: 'open', path});
         return (await files()).length;
       )");
     },
     [](Sandbox& s, const Outcome& o) {
       EXPECT_EQ(o.result, "0\n");
       // Three opens, three lines: each refusal is reported once.
       EXPECT_EQ(o.lines.size(), 3u) << o.log;
       EXPECT_TRUE(logged(o, "it is a folder")) << o.log;
       // `is_empty` throws when the folder is missing, so this also requires that Tables exists.
       EXPECT_TRUE(fs::is_empty(s.out() / "Tables"));
     }},

    {"a 2 GiB table or settings file is never handed to the page; a larger import is refused",
     [](Sandbox& s) {
       // The cast comes before the shift because 2 << 30 is 2147483648, one more than a 32-bit int
       // can hold.
       sparse(s.out() / "Tables" / "big.pinball", std::uintmax_t(2) << 30);
       sparse(s.out() / "settings.json", std::uintmax_t(2) << 30);
       spit(s.out() / "Tables" / "small.pinball", "{}");
       // 67108865 bytes, a single byte over the 64 MiB an import may have.
       sparse(s.root() / "huge.pinball", (std::uintmax_t(64) << 20) + 1);
       return script(s, R"(
         const seen = [await files(), await post({op: 'getSettings'})];
         await post({op: 'open', path: 'huge.pinball'});
         seen.push(await files());
         return JSON.stringify(seen);
       )");
     },
     [](Sandbox& s, const Outcome& o) {
       // The oversized table is still listed, but with empty text, and oversized settings reach
       // the page as "{}". The second listing equals the first, so huge.pinball was not imported.
       EXPECT_EQ(o.result, R"([["big.pinball:0","small.pinball:2"],"{}",["big.pinball:0","small.pinball:2"]])" "\n");
       EXPECT_TRUE(logged(o, "larger than 64 MiB")) << o.log;
       // Reading the settings must leave the file as it was, at its full size.
       EXPECT_EQ(fs::file_size(s.out() / "settings.json"), std::uintmax_t(2) << 30);
     }},

    {"one listing carries at most 64 MiB of text, as an array, as one JSON text or fetched",
     [](Sandbox& s) {
       // Two texts of 41943040 bytes make 80 MiB. The first fits under 64 MiB, the second no
       // longer does, and the two bytes of c.pinball fit again.
       for (auto* name : {"a.pinball", "b.pinball"}) spit(s.out() / "Tables" / name, std::string(40 << 20, 'x'));
       spit(s.out() / "Tables" / "c.pinball", "{}");
       // Asks for the same listing in three ways, since the cap has to hold for each: as an array,
       // as one JSON text from `post`, and as the body of a fetch.
       return script(s, R"(
         const lengths = text => JSON.parse(text).map(e => e.file + ':' + e.json.length);
         const fetched = await (await fetch('tiltwick:list')).text();
         return JSON.stringify([await files(), lengths(await post({op: 'list', as: 'text'})), lengths(fetched)]);
       )");
     },
     [](Sandbox&, const Outcome& o) {
       // b.pinball keeps its entry with length 0, and c.pinball after it still has its text: an
       // entry that does not fit is emptied and does not end the list.
       std::string lengths = R"(["a.pinball:41943040","b.pinball:0","c.pinball:2"])";
       EXPECT_EQ(o.result, "[" + lengths + "," + lengths + "," + lengths + "]\n") << o.log;
     }},

    {"pipes and devices are never waited on or read",
     [](Sandbox& s) {
       // Covers each way in: a pipe and an endless device among the tables, a pipe as the
       // settings, and a pipe to import. Blocking on a pipe or reading /dev/zero to its end would
       // never finish, so a mistake shows as a killed run.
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
       EXPECT_EQ(o.result, R"([[],"{}"])" "\n");
       EXPECT_TRUE(logged(o, "not a regular file")) << o.log;
       EXPECT_FALSE(fs::exists(s.out() / "Tables" / "in.pinball"));
     }},

    {"an import reads what it copies, also from a file that tells size 0",
     [](Sandbox& s) { return script(s, "await post({op: 'open', path: '/proc/version'}); return 'ok';"); },
     [](Sandbox& s, const Outcome& o) {
       EXPECT_EQ(o.result, "ok\n");
       // Files in /proc report size 0 yet give text when read. A copy that trusted the reported
       // size would be empty.
       EXPECT_EQ(slurp(s.out() / "Tables" / "version.pinball"), slurp("/proc/version"));
       // Without this, two empty strings would satisfy the comparison above.
       EXPECT_FALSE(slurp("/proc/version").empty());
     }},

    {"names of the longest legal lengths are saved and imported",
     [](Sandbox& s) {
       // 247 letters and the 8 of ".pinball" make 255 bytes, the usual limit for one file name on
       // Linux. The saves below reach 249 and 255.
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
       // Counts everything in the folder, hidden files too, so a temporary file left behind by a
       // save or import would make it more than three.
       EXPECT_EQ(std::distance(fs::directory_iterator(s.out() / "Tables"), fs::directory_iterator()), 3);
     }},

    {"temporary files of killed writes are swept at start-up",
     [](Sandbox& s) {
       // Both folders the program writes to get an aged leftover. The third file shares the
       // six-character ending but not the ".tiltwick-" start, and has to stay.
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
       // The page collects the names it is told to open, so the row can compare what was announced
       // with what is listed.
       s.page("index.html", readyPage("<script>KR.openFile = f => (window.opened ||= []).push(f);</script>"));
       spit(s.out() / "Tables" / "caf\xe9.pinball", "{}");
       spit(s.root() / "in\xe9.pinball", "{}");
       // This local `script` is a path and hides the helper of that name, which has no room for
       // the extra file argument passed below.
       auto script = s.script(std::string(kPoster) + R"(
         await new Promise(r => setTimeout(r, 300));
         return JSON.stringify([await files(), window.opened]);
       )");
       return s.run({"--selftest", script.string(), s.out().string(),
                     (s.root() / "in\xe9.pinball").string()});
     },
     [](Sandbox&, const Outcome& o) {
       // A lone 0xE9 is not valid UTF-8. The import gets U+FFFD in its place, while the file
       // already in Tables is left out.
       EXPECT_EQ(o.result, "[[\"in\ufffd.pinball:2\"],[\"in\ufffd.pinball\"]]\n");
       EXPECT_EQ(o.log.find("CRITICAL"), std::string::npos) << o.log;
     }},

    {"the carry-over gets past entries it cannot copy",
     [](Sandbox& s) {
       auto former = s.root() / "data" / "Kickrail";
       fs::create_directories(former);
       // In name order the a-, b- and c- entries come before settings.json and Tables, so a copy
       // that gave up at its first failure would lose the files that matter.
       fs::create_symlink("nowhere", former / "a-dangling-link");
       fifo(former / "b-fifo");
       fs::create_symlink("/dev/null", former / "c-device");
       spit(former / "settings.json", "{\"kept\":1}");
       spit(former / "Tables" / "t.pinball", "{}");
       s.page("index.html", readyPage(R"(<script>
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
       // The pipe is still in the old folder: what cannot be copied is not taken away from there
       // either.
       EXPECT_TRUE(fs::is_fifo(s.root() / "data" / "Kickrail" / "b-fifo"));
     }},

    {"settings with a stray Latin-1 byte are kept aside before new ones replace them",
     [](Sandbox& s) {
       spit(s.out() / "settings.json", "{\"scores\": {\"Caf\xe9\": [9000]}}");
       // kKeptAside returns three things: the settings read, the reply to setting new ones, and
       // the names given to `KR.settingsKept`, or null. It polls 50 times 20 ms, about a second,
       // because that notice may come after the replies.
       return script(s, kKeptAside);
     },
     [](Sandbox& s, const Outcome& o) {
       EXPECT_EQ(o.result, R"(["{}",true,["settings.json.unreadable"]])" "\n") << o.log;
       EXPECT_EQ(slurp(s.out() / "settings.json.unreadable"), "{\"scores\": {\"Caf\xe9\": [9000]}}");
       EXPECT_EQ(slurp(s.out() / "settings.json"), "{\"new\":1}");
       EXPECT_EQ(o.lines.size(), 1u) << o.log;
     }},

    {"a byte order mark is no part of the settings; text the page cannot parse is kept aside",
     [](Sandbox& s) {
       spit(s.out() / "settings.json", "\xEF\xBB\xBF{\"volume\":1}");
       // First of two runs in one sandbox, checked here because only the second outcome is
       // returned. The three marker bytes are dropped, the rest parses, and nothing is set aside.
       auto marked = script(s, kKeptAside);
       EXPECT_EQ(marked.result, R"(["{\"volume\":1}",true,null])" "\n") << marked.log;
       EXPECT_FALSE(fs::exists(s.out() / "settings.json.unreadable"));
       spit(s.out() / "settings.json", "{\"scores\": ");
       // Takes the usual name beforehand, so the program has to pick another one and leave this
       // file alone.
       spit(s.out() / "settings.json.unreadable", "an earlier one");
       return script(s, kKeptAside);
     },
     [](Sandbox& s, const Outcome& o) {
       // Unlike bytes that are not UTF-8, text that merely fails to parse does reach the page as
       // it stands; it is kept aside all the same.
       EXPECT_EQ(o.result, R"(["{\"scores\": ",true,["settings.json.unreadable-2"]])" "\n") << o.log;
       EXPECT_EQ(slurp(s.out() / "settings.json.unreadable"), "an earlier one");
       EXPECT_EQ(slurp(s.out() / "settings.json.unreadable-2"), "{\"scores\": ");
     }},

    {"settings over the size cap are kept aside; a special file is neither read nor renamed",
     [](Sandbox& s) {
       sparse(s.out() / "settings.json", (std::uintmax_t(64) << 20) + 1);
       auto big = script(s, kKeptAside);
       EXPECT_EQ(big.result, R"(["{}",true,["settings.json.unreadable"]])" "\n") << big.log;
       // With an error code, a missing file gives the largest uintmax_t instead of an exception,
       // so the comparison fails and the row carries on.
       std::error_code ec;
       EXPECT_EQ(fs::file_size(s.out() / "settings.json.unreadable", ec), (std::uintmax_t(64) << 20) + 1);
       // The first run has written new settings here, and `mkfifo` fails on a path that exists.
       fs::remove(s.out() / "settings.json");
       fifo(s.out() / "settings.json");
       return script(s, kKeptAside, 30);
     },
     [](Sandbox& s, const Outcome& o) {
       EXPECT_EQ(o.result, R"(["{}",true,null])" "\n") << o.log;
       EXPECT_TRUE(logged(o, "not a regular file")) << o.log;
       // `symlink_status` looks at the entry itself, so the pipe must have been replaced by a real
       // file and not by a link to one.
       EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(s.out() / "settings.json")));
       // The first run's .unreadable file is still there, so a pipe set aside would have been
       // given the next name, "-2".
       EXPECT_FALSE(fs::exists(s.out() / "settings.json.unreadable-2"));
     }},

    {"folders and links to nothing are no tables, and remove never takes a folder",
     [](Sandbox& s) {
       spit(s.out() / "Tables" / "x.pinball" / "inside.pinball", "{}");
       fs::create_symlink("nowhere", s.out() / "Tables" / "gone.kickrail");
       // A link to itself can never be resolved, so looking up its target fails with an error, not
       // with a plain "not found".
       fs::create_symlink("loop.pinball", s.out() / "Tables" / "loop.pinball");
       return script(s, R"(
         const removed = await post({op: 'remove', file: 'x.pinball'}).then(() => 'removed', e => e.message);
         return JSON.stringify([await files(), removed]);
       )");
     },
     [](Sandbox& s, const Outcome& o) {
       EXPECT_EQ(o.result, "[[],\"Could not delete “x.pinball”: it is a folder\"]\n") << o.log;
       EXPECT_TRUE(fs::exists(s.out() / "Tables" / "x.pinball" / "inside.pinball"));
     }},

    {"a decomposed name on disk and its composed form are one table",
     [](Sandbox& s) {
       spit(s.out() / "Tables" / "Cafe\u0301.pinball", "from a Mac");
       return script(s, R"(
         const seen = [await post({op: 'save', name: 'Caf\u00e9', json: 'new'})];
         seen.push(await post({op: 'save', name: 'Caf\u00e9', json: 'new', over: true}));
         return JSON.stringify(seen.concat(await files()));
       )");
     },
     [](Sandbox& s, const Outcome& o) {
       // `concat` spreads the listing into the array, so its only entry is the last element.
       // Length 3 is "new" under the old decomposed name, with no second file beside it.
       EXPECT_EQ(o.result, "[{\"exists\":true},{\"file\":\"Cafe\u0301.pinball\"},\"Cafe\u0301.pinball:3\"]\n") << o.log;
       EXPECT_EQ(slurp(s.out() / "Tables" / "Cafe\u0301.pinball"), "new");
     }},

    {"a replaced file keeps its mode, and a settings link is written through",
     [](Sandbox& s) {
       spit(s.out() / "Tables" / "Private.pinball", "{}");
       // Mode 0600. Putting a newly created file in its place would lose this unless the mode is
       // carried over.
       fs::permissions(s.out() / "Tables" / "Private.pinball", fs::perms::owner_read | fs::perms::owner_write);
       spit(s.root() / "dotfiles" / "tiltwick.json", "{}");
       fs::create_symlink(s.root() / "dotfiles" / "tiltwick.json", s.out() / "settings.json");
       return script(s, R"(
         return JSON.stringify([await post({op: 'save', name: 'Private', json: '[1]', over: true}),
                                await post({op: 'setSettings', json: '{"a":1}'})]);
       )");
     },
     [](Sandbox& s, const Outcome& o) {
       EXPECT_EQ(o.result, R"([{"file":"Private.pinball"},true])" "\n") << o.log;
       EXPECT_EQ(fs::status(s.out() / "Tables" / "Private.pinball").permissions() & fs::perms::all,
                 fs::perms::owner_read | fs::perms::owner_write);
       // The link must survive and its target must hold the new text; renaming a fresh file over
       // settings.json would have replaced the link.
       EXPECT_TRUE(fs::is_symlink(s.out() / "settings.json"));
       EXPECT_EQ(slurp(s.root() / "dotfiles" / "tiltwick.json"), "{\"a\":1}");
     }},

    {"a snapshot that cannot be written answers with the write's error",
     [](Sandbox& s) {
       // Two ways for a write to fail: a name of 304 characters is too long for the file system,
       // and taken.png is already a folder.
       fs::create_directories(s.out() / "taken.png");
       return script(s, R"(
         const seen = [];
         for (const name of ['s'.repeat(300) + '.png', 'taken.png'])
           seen.push(await post({op: 'shot', name}).then(() => 'written', e => e.message.slice(0, 15)));
         return JSON.stringify(seen);
       )");
     },
     [](Sandbox&, const Outcome& o) {
       EXPECT_EQ(o.result, R"(["Could not write","Could not write"])" "\n") << o.log;
     }},

    {"names of megabytes are refused at once; error texts quote names short and show a NUL",
     [](Sandbox& s) {
       // `save` resolves with an `error` field while `remove` and `shot` reject, hence the `catch`
       // on those. The 300-letter name must give an error under 200 characters, so it cannot be
       // quoted whole.
       return script(s, R"(
         const huge = 'n'.repeat(50 << 20);
         const seen = [await post({op: 'save', name: huge, json: '{}'})];
         seen.push(await post({op: 'remove', file: huge}).catch(e => e.message));
         seen.push((await post({op: 'save', name: 'l'.repeat(300), json: '{}'})).error.length < 200);
         seen.push(await post({op: 'shot', name: 'a\0b'}).catch(e => e.message));
         return JSON.stringify(seen);
       )");
     },
     [](Sandbox&, const Outcome& o) {
       EXPECT_EQ(o.result, R"([{"error":"That name can't be used."},"bad name",true,)"
                 R"("the snapshot name must be a plain file name, not \"a␀b\""])" "\n") << o.log;
     }},

    {"a relative link among the first start's older tables is carried over as its table",
     [](Sandbox& s) {
       spit(s.root() / "home" / "Pinball" / "Store" / "Rel.pinball", "{\"rel\":1}");
       fs::create_directories(s.root() / "home" / "Pinball" / "Tables");
       fs::create_symlink("../Store/Rel.pinball", s.root() / "home" / "Pinball" / "Tables" / "Rel.pinball");
       return normal(s, "post({op: 'list'})");
     },
     [](Sandbox& s, const Outcome& o) {
       auto carried = s.root() / "data" / "Tiltwick" / "Tables" / "Rel.pinball";
       EXPECT_EQ(o.status, 0) << o.log;
       // Copied as a link, "../Store/Rel.pinball" would be looked up under data/Tiltwick/Store,
       // where there is nothing. The table has to arrive as a file of its own.
       EXPECT_FALSE(fs::is_symlink(carried));
       EXPECT_EQ(slurp(carried), "{\"rel\":1}");
       EXPECT_TRUE(fs::is_symlink(s.root() / "home" / "Pinball" / "Tables" / "Rel.pinball"));
     }},

    {"relative XDG folders are ignored",
     [](Sandbox& s) {
       s.env["XDG_DATA_HOME"] = "tiltwick-relative-data";
       return normal(s, "post({op: 'save', name: 'T', json: '{}'})");
     },
     [](Sandbox& s, const Outcome& o) {
       EXPECT_EQ(o.status, 0) << o.log;
       EXPECT_FALSE(fs::exists("tiltwick-relative-data"));
       // The XDG rules call for absolute paths, so the relative value is dropped and the default,
       // .local/share under the home folder, is used.
       EXPECT_TRUE(fs::exists(s.root() / "home" / ".local" / "share" / "Tiltwick" / "Tables" / "T.pinball"));
     }},

    {"a name that is no listed entry and does not survive the name rule is a bad name",
     [](Sandbox& s) {
       return script(s, R"(
         const seen = [];
         for (const file of ['.pinball', '.kickrail'])
           seen.push(await post({op: 'remove', file}).catch(e => e.message));
         return JSON.stringify(seen);
       )");
     },
     [](Sandbox&, const Outcome& o) { EXPECT_EQ(o.result, R"(["bad name","bad name"])" "\n"); }},

    {"an unknown option is one line and a non-zero exit",
     [](Sandbox& s) { return s.run({"--bogus"}, 20); },
     [](Sandbox&, const Outcome& o) {
       // Greater than zero and not merely non-zero, because -1 stands for a run that was killed at
       // its limit.
       EXPECT_GT(o.status, 0);
       // ASSERT, since the next line indexes the first entry.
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
       // The second trio has a script and folder of its own, so acting on it would show as the
       // result "b" or as an out2 folder.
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
       // The press should make the window fill the screen. If the release acted too, it would
       // switch back. The resize listener is set before the keys so the event cannot be missed,
       // and the last 500 ms give a second switch time to show.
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
       // Two output paths that cannot take a result: a folder that does not exist and a plain
       // file. The second run is checked here, the first is handed to `check`.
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

// Runs each row in a new sandbox, so rows cannot affect each other and their order is free. The
// default page is written before `act`, which may overwrite it. A failed ASSERT in `check` ends
// only that lambda, but an exception ends the loop and the rows after it.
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
  // Each instance saves a "ready" table and then polls for go.pinball, so both start on n0 to n99
  // together. Without `over`, a taken name answers without `file`, so `mine` lists just the names
  // this instance was told it created.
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
  // These files are written directly and not through `script`, so kPrelude has to be put in front
  // by hand.
  spit(s.root() / "a.js", std::string(kPrelude) + body("a"));
  spit(s.root() / "b.js", std::string(kPrelude) + body("b"));
  // `start` is used instead of `run` because both programs have to be alive at the same time.
  auto a = s.start({"--selftest", (s.root() / "a.js").string(), s.out().string()});
  auto b = s.start({"--selftest", (s.root() / "b.js").string(), s.out().string()});
  auto tables = s.out() / "Tables";
  // Waits at most 3000 times 10 ms, about 30 seconds, for both to be ready. go.pinball is then
  // written in either case, since without it the scripts would poll on.
  for (int i = 0; i < 3000 && !(fs::exists(tables / "ready a.pinball") && fs::exists(tables / "ready b.pinball")); ++i)
    usleep(10000);
  spit(tables / "go.pinball", "{}");
  s.wait(a);
  s.wait(b);
  std::map<std::string, int> told;
  for (const char* who : {"a", "b"}) {
    // With `false` as the last argument a parse error gives a discarded value and no exception, so
    // a missing or broken report fails at the ASSERT below.
    auto mine = nlohmann::json::parse(slurp(tables / ("report " + std::string(who) + ".pinball")), nullptr, false);
    ASSERT_TRUE(mine.is_array()) << who;
    for (const auto& name : mine) {
      ++told[name];
      auto text = slurp(tables / (name.get<std::string>() + ".pinball"));
      // The text is one letter repeated 1048576 times, so a file overwritten by the other
      // instance, mixed or cut short does not match.
      EXPECT_EQ(text, std::string(1 << 20, *who)) << name;
    }
  }
  // With the loop below, this proves one winner per name: if a wins 60, b must win the other 40. A
  // name refused to both would leave 99 entries, and one granted to both would count 2.
  EXPECT_EQ(told.size(), 100u);
  for (const auto& [name, count] : told) EXPECT_EQ(count, 1) << name;
}

}  // namespace
}  // namespace tw::e2e
