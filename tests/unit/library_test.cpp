#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <functional>

#include "fakes/message.h"
#include "fakes/disk.h"
#include "fakes/platform.h"
#include "fakes/reply.h"
#include "fakes/web.h"
#include "storage/limits.h"

namespace tw {
namespace {

namespace fs = std::filesystem;
using fake::slurp;
using fake::spit;

struct Library : ::testing::Test {
  fake::Platform p;
  std::unique_ptr<App> app = p.launched();
  fs::path tables = p.data() / "Tiltwick" / "Tables";

  Result<Value> post(const Value& msg) {
    fake::Replies replies;
    app->message(tw::fake::Message(msg), replies.make());
    p.settle();
    EXPECT_EQ(replies.got.size(), 1u);
    return replies.got.at(0);
  }

  std::vector<std::string> listed() {
    std::vector<std::string> names;
    auto got = post({{"op", "list"}});
    for (const auto& entry : *got) names.push_back(entry["file"]);
    return names;
  }
};

TEST_F(Library, ListOfNoFolderIsEmptyAndCreatesNothing) {
  EXPECT_TRUE(fs::is_directory(tables));  // made at start-up, and then taken away by the player
  fs::remove(tables);
  EXPECT_EQ(post({{"op", "list"}}), Value::array());
  EXPECT_FALSE(fs::exists(tables));
}

// The folder is read on the library's worker; what is posted meanwhile is answered first.
TEST_F(Library, ListIsAnsweredFromTheWorkerAndOthersMeanwhile) {
  spit(tables / "T.pinball", "{}");
  fake::Replies replies;
  app->message(tw::fake::Message(Value{{"op", "list"}}), replies.make());
  app->message(tw::fake::Message(Value{{"op", "getSettings"}}), replies.make());
  EXPECT_EQ(replies.got, (std::vector<Result<Value>>{Value("{}")}));
  p.library.drain();
  EXPECT_EQ(replies.got.size(), 1u) << "the reply is handed back to the main loop";
  p.queue.drain();
  EXPECT_EQ(replies.got.at(1), Value::parse(R"([{"file": "T.pinball", "json": "{}"}])"));
  app->message(tw::fake::Message(Value{{"op", "list"}, {"as", "text"}}), replies.make());
  p.settle();
  EXPECT_EQ(replies.got.at(2), Value(R"([{"file":"T.pinball","json":"{}"}])"));
}

// The page fetches the listing's text; no other address is served.
TEST_F(Library, TheListingIsTheOnlyAddressFetched) {
  spit(tables / "T.pinball", "{}");
  fake::Replies replies;
  app->fetched("list", replies.make());
  app->fetched("list/../settings", replies.make());
  p.settle();
  EXPECT_EQ(replies.got, (std::vector<Result<Value>>{Failure("no such address"),
                                                      Value(R"([{"file":"T.pinball","json":"{}"}])")}));
}

// A table the listing had no room for is read alone, from the tables folder and nowhere else.
TEST_F(Library, OneTableIsReadWhenThePageAsks) {
  spit(tables / "Zebra Ü.pinball", "{\"z\":1}");
  spit(p.data() / "Tiltwick" / "settings.json", "{}");
  fs::create_directories(tables / "Folder.pinball");
  const std::pair<const char*, Result<Value>> cases[] = {
      {"table/Zebra Ü.pinball", Value("{\"z\":1}")},
      {"table/../settings.json", Failure("no such table")},
      {"table/Missing.pinball", Failure("no such table")},
      {"table/Folder.pinball", Failure("no such table")},
      {"table/notes.txt", Failure("no such table")},
  };
  for (const auto& [address, want] : cases) EXPECT_EQ(p.fetch(*app, address), want) << address;
}

// Changes by hand reach the page, a burst of them as one call once the folder has settled.
TEST_F(Library, ChangesToTheFolderAreToldOnceTheySettle) {
  listed();
  p.web().evaluated.clear();
  for (int i = 0; i < 3; ++i) p.watcher.touch(tables);
  EXPECT_TRUE(p.web().evaluated.empty());
  p.settle();
  EXPECT_EQ(p.web().evaluated, std::vector<std::string>{"window.KR?.tablesChanged?.()"});
  p.watcher.touch(tables);
  p.settle();
  EXPECT_EQ(p.web().evaluated.size(), 2u);
}

// A folder that never settles is still followed, every few seconds, not at every change.
TEST_F(Library, AStormOfChangesIsToldEveryFewSeconds) {
  listed();
  p.web().evaluated.clear();
  std::vector<std::size_t> told;  // how often the page was told, as each change comes
  for (int i = 0; i < 100; ++i)  // ten changes a second for ten seconds
    p.queue.after(0.05 + 0.1 * i, [&] {
      told.push_back(p.web().evaluated.size());
      p.watcher.touch(tables);
    });
  p.settle();
  EXPECT_EQ(p.web().evaluated.size(), 4u) << "after 3, 6 and 9 s, and once it settled";
  EXPECT_EQ(told.at(29), 0u);
  EXPECT_EQ(told.at(31), 1u);
  EXPECT_EQ(told.at(99), 3u);
}

TEST_F(Library, ListUpgradesOlderFilesUnlessTheNewNameIsTaken) {
  spit(tables / "Old.kickrail", "old");
  spit(tables / "a.b.kickrail", "ab");
  spit(tables / "Both.kickrail", "both old");
  spit(tables / "Both.pinball", "both new");
  auto got = post({{"op", "list"}});
  EXPECT_EQ(*got, Value::parse(R"([
    {"file": "a.b.pinball", "json": "ab"},
    {"file": "Both.kickrail", "json": "both old"},
    {"file": "Both.pinball", "json": "both new"},
    {"file": "Old.pinball", "json": "old"}])"));
  EXPECT_FALSE(fs::exists(tables / "Old.kickrail"));
}

// Only regular files, or links to them, are tables: folders and links to nothing are no tables
// whatever their names, and are never upgraded.
TEST_F(Library, ListKeepsOnlyTablesInFileBrowserOrder) {
  for (auto* name : {"Table 10.pinball", "notes.txt", "table 2.pinball", "x.PINBALL", "readme",
                     "Apple.pinball", "folder.pinball/", "folder.kickrail/"}) {
    if (std::string(name).ends_with("/")) fs::create_directories(tables / name);
    else spit(tables / name, "{}");
  }
  fs::create_symlink("Apple.pinball", tables / "linked.pinball");
  fs::create_symlink("nowhere", tables / "dangling.pinball");
  fs::create_symlink("loop.pinball", tables / "loop.pinball");
  EXPECT_EQ(listed(), (std::vector<std::string>{"Apple.pinball", "linked.pinball",
                                                "table 2.pinball", "Table 10.pinball"}));
  EXPECT_TRUE(fs::exists(tables / "x.PINBALL"));
  EXPECT_TRUE(fs::is_directory(tables / "folder.kickrail"));
}

TEST_F(Library, UnreadableOrInvalidTablesListWithEmptyText) {
  spit(tables / "bad.pinball", "\xff\xfe{}");
  auto got = post({{"op", "list"}});
  EXPECT_EQ(*got, Value::parse(R"([{"file": "bad.pinball", "json": ""}])"));
}

TEST_F(Library, SaveWritesExistsAndOverwritesOnlyWhenAsked) {
  std::string text = "{\"name\": \"My Table\", \"é\": \"🎱\u2028\"}";
  EXPECT_EQ(post({{"op", "save"}, {"name", "My Table"}, {"json", text}}),
            Value({{"file", "My Table.pinball"}}));
  EXPECT_EQ(slurp(tables / "My Table.pinball"), text);
  EXPECT_EQ(post({{"op", "save"}, {"name", "My Table.pinball"}, {"json", "new"}}),
            Value({{"exists", true}}));
  EXPECT_EQ(post({{"op", "save"}, {"name", "My Table"}, {"json", "new"}, {"over", "true"}}),
            Value({{"exists", true}}));
  EXPECT_EQ(slurp(tables / "My Table.pinball"), text);
  EXPECT_EQ(post({{"op", "save"}, {"name", "My Table"}, {"json", "new"}, {"over", true}}),
            Value({{"file", "My Table.pinball"}}));
  EXPECT_EQ(slurp(tables / "My Table.pinball"), "new");
  EXPECT_EQ(post({{"op", "save"}, {"name", "Fresh"}, {"json", ""}, {"over", true}}),
            Value({{"file", "Fresh.pinball"}}));
  EXPECT_EQ(post({{"op", "save"}, {"name", "A/B"}, {"json", "{}"}}), Value({{"file", "A-B.pinball"}}));
  EXPECT_EQ(post({{"op", "save"}, {"name", "Old.kickrail"}, {"json", "{}"}}),
            Value({{"file", "Old.pinball"}}));
}

TEST_F(Library, SaveRefusesBadNamesAndMissingTextAsValues) {
  fs::remove(tables);
  const Value unusable = {{"error", "That name can't be used."}};
  EXPECT_EQ(post({{"op", "save"}, {"name", "..."}, {"json", "{}"}}), unusable);
  EXPECT_EQ(post({{"op", "save"}, {"json", "{}"}}), unusable);
  EXPECT_EQ(post({{"op", "save"}, {"name", "Good"}}), unusable);
  EXPECT_EQ(post({{"op", "save"}, {"name", "Good"}, {"json", 3}}), unusable);
  EXPECT_FALSE(fs::exists(tables));
}

TEST_F(Library, SaveFailuresComeBackAsErrorValues) {
  fs::remove_all(p.data() / "Tiltwick");
  spit(p.data() / "Tiltwick", "a file where the folder should be");
  auto got = post({{"op", "save"}, {"name", "T"}, {"json", "{}"}});
  ASSERT_TRUE(got && got->contains("error")) << got->dump();
  EXPECT_NE((*got)["error"].get<std::string>().find("Tables"), std::string::npos) << got->dump();
  fs::remove(p.data() / "Tiltwick");
  p.files.failing = {"write"};
  EXPECT_EQ(post({{"op", "save"}, {"name", "T"}, {"json", "{}"}}), Value({{"error", "disk full"}}));
}

// A text too large to be read back would come back empty: refused, and what was there stays.
TEST_F(Library, TextsTooLargeToReadBackAreRefused) {
  const std::string huge(kLargestText + 1, ' ');
  EXPECT_EQ(post({{"op", "setSettings"}, {"json", "{\"kept\": 1}"}}), Value(true));
  auto set = post({{"op", "setSettings"}, {"json", huge}});
  ASSERT_FALSE(set);
  EXPECT_EQ(set.error(), "File too large");
  EXPECT_EQ(post({{"op", "getSettings"}}), Value("{\"kept\": 1}"));
  EXPECT_EQ(post({{"op", "save"}, {"name", "Big"}, {"json", huge}}), Value({{"error", "File too large"}}));
  EXPECT_FALSE(fs::exists(tables / "Big.pinball"));
}

// The budget goes to the tables in order, whether a text was read ahead or in turn: what no longer
// fits is listed empty, and a smaller one after it may still fit.
TEST_F(Library, OneListingCarriesItsBudgetInOrder) {
  spit(tables / "1.pinball", "");
  fs::resize_file(tables / "1.pinball", kListedText - 1);
  spit(tables / "2.pinball", "ab");
  spit(tables / "3.pinball", "c");
  spit(tables / "4.pinball", "d");
  std::vector<std::size_t> lengths;
  auto listed = post({{"op", "list"}});
  for (const auto& entry : *listed) lengths.push_back(entry["json"].get_ref<const std::string&>().size());
  EXPECT_EQ(lengths, (std::vector<std::size_t>{kListedText - 1, 0, 1, 0}));
}

TEST_F(Library, RemoveMovesToTheTrash) {
  spit(tables / "My Table.pinball", "{}");
  EXPECT_EQ(post({{"op", "remove"}, {"file", "My Table.pinball"}}), Value(true));
  EXPECT_FALSE(fs::exists(tables / "My Table.pinball"));
  EXPECT_TRUE(fs::exists(fs::path(std::getenv("XDG_DATA_HOME")) / "Trash/files/My Table.pinball"));
}

TEST_F(Library, RemoveReportsBadNamesAndFailures) {
  EXPECT_EQ(post({{"op", "remove"}}), Failure("bad name"));
  EXPECT_EQ(post({{"op", "remove"}, {"file", " .. "}}), Failure("bad name"));
  auto missing = post({{"op", "remove"}, {"file", "Nope.pinball"}});
  ASSERT_FALSE(missing);
  EXPECT_FALSE(missing.error().empty());
  spit(tables / "Kept.pinball", "{}");
  p.files.failing = {"trash"};
  EXPECT_EQ(post({{"op", "remove"}, {"file", "Kept.pinball"}}),
            Failure("Trashing is not supported on this file system"));
  EXPECT_TRUE(fs::exists(tables / "Kept.pinball"));  // never a silent delete
}

TEST_F(Library, RemoveOfAnOlderEntryBesideItsUpgradeTakesTheOlderFile) {
  spit(tables / "Both.kickrail", "old");
  spit(tables / "Both.pinball", "new");
  EXPECT_EQ(post({{"op", "remove"}, {"file", "Both.kickrail"}}), Value(true));
  EXPECT_FALSE(fs::exists(tables / "Both.kickrail"));
  EXPECT_EQ(slurp(tables / "Both.pinball"), "new");
}

// The page names tables by the file names "list" gave. Where the name rule would write such a
// name otherwise, the commands still act on that very entry, never on the user's look-alike.
TEST_F(Library, CommandsActOnTheListedEntryNotALookAlike) {
  struct Case {
    std::string listed, lookAlike;
  } cases[] = {
      {"Q: A.pinball", "Q- A.pinball"},
      {"Night .pinball", "Night.pinball"},
      {"Cafe\u0301.pinball", "Caf\u00e9.pinball"},
      {".hidden.pinball", "hidden.pinball"},
  };
  for (const auto& c : cases) {
    fs::remove_all(tables);
    spit(tables / c.listed, "imported");
    spit(tables / c.lookAlike, "the user's own");
    auto names = listed();
    EXPECT_EQ(std::count(names.begin(), names.end(), c.listed), 1) << c.listed;
    EXPECT_EQ(post({{"op", "save"}, {"name", c.listed}, {"json", "new"}}), Value({{"exists", true}}));
    EXPECT_EQ(post({{"op", "save"}, {"name", c.listed}, {"json", "new"}, {"over", true}}),
              Value({{"file", c.listed}}));
    EXPECT_EQ(slurp(tables / c.listed), "new") << c.listed;
    EXPECT_EQ(post({{"op", "remove"}, {"file", c.listed}}), Value(true)) << c.listed;
    EXPECT_FALSE(fs::exists(tables / c.listed)) << c.listed;
    EXPECT_FALSE(post({{"op", "remove"}, {"file", c.listed}})) << "gone, so nothing to remove";
    EXPECT_EQ(slurp(tables / c.lookAlike), "the user's own") << c.listed;
  }
}

// A name that is not UTF-8 could never come back from the page as itself.
TEST_F(Library, NamesThatAreNotUtf8AreLeftOut) {
  spit(tables / "caf\xe9.pinball", "{}");
  spit(tables / "ok.pinball", "{}");
  EXPECT_EQ(listed(), std::vector<std::string>{"ok.pinball"});
}

// Another instance may create the same name between the look and the write: without "over" the
// later one is told the name exists, and the first one's table stays.
TEST_F(Library, SaveWithoutOverNeverReplacesAFileMadeMeanwhile) {
  spit(tables / "Race.pinball", "the other instance's");
  p.files.unseen = {tables / "Race.pinball"};
  EXPECT_EQ(post({{"op", "save"}, {"name", "Race"}, {"json", "mine"}}), Value({{"exists", true}}));
  EXPECT_EQ(slurp(tables / "Race.pinball"), "the other instance's");
}

TEST(LibrarySelfTest, RemoveDeletesOutright) {
  fake::Platform p;
  auto app = p.launched({"--selftest", "s.js", "out"});
  spit(p.temp.path / "out/Tables/T.pinball", "{}");
  fake::Replies replies;
  app->message(tw::fake::Message({{"op", "remove"}, {"file", "T"}}), replies.make());
  EXPECT_EQ(replies.got.at(0), Value(true));
  EXPECT_FALSE(fs::exists(p.temp.path / "out/Tables/T.pinball"));
}

TEST_F(Library, RevealCreatesTheFolderAndShowsIt) {
  fs::remove(tables);
  EXPECT_EQ(post({{"op", "reveal"}}), Value(true));
  EXPECT_TRUE(fs::is_directory(tables));
  EXPECT_EQ(p.workspace.shown, std::vector<fs::path>{tables});
}

// Where no program could show it, the page is told the folder's path, in UTF-8 whatever the
// bytes of the name.
TEST_F(Library, AFolderThatCouldNotBeShownIsNamedToThePage) {
  ASSERT_TRUE(p.workspace.unshown);
  p.workspace.unshown(tables);
  p.workspace.unshown(p.temp.path / "caf\xe9");
  auto told = [](const fs::path& folder) { return "window.KR?.tablesFolderUnshown?.(" + Value(folder.string()).dump() + ")"; };
  EXPECT_EQ(p.web().evaluated, (std::vector<std::string>{told(tables), told(p.temp.path / "caf\uFFFD")}));
}

TEST_F(Library, SettingsRoundTripByteForByte) {
  EXPECT_EQ(post({{"op", "getSettings"}}), Value("{}"));
  EXPECT_FALSE(fs::exists(p.data() / "Tiltwick" / "settings.json"));
  for (std::string text : {std::string("{\"volume\": 0.5, \"name\": \"é🎱\u2028\"}"),
                           std::string("not json at all"), std::string(), std::string("a\0b", 3)}) {
    EXPECT_EQ(post({{"op", "setSettings"}, {"json", text}}), Value(true));
    EXPECT_EQ(post({{"op", "getSettings"}}), Value(text));
  }
  for (const Value& msg : {Value{{"op", "setSettings"}}, Value{{"op", "setSettings"}, {"json", 7}}}) {
    EXPECT_EQ(post(msg), Value(true));
    EXPECT_EQ(slurp(p.data() / "Tiltwick/settings.json"), "{}");
  }
  // What the page itself wrote is its own business, JSON or not.
  EXPECT_FALSE(fs::exists(p.data() / "Tiltwick/settings.json.unreadable"));
}

TEST_F(Library, SettingsFailures) {
  spit(p.data() / "Tiltwick/settings.json", "\xc3\x28");
  EXPECT_EQ(post({{"op", "getSettings"}}), Value("{}"));
  fs::remove_all(p.data() / "Tiltwick");
  spit(p.data() / "Tiltwick", "occupied");
  auto got = post({{"op", "setSettings"}, {"json", "{}"}});
  ASSERT_FALSE(got);
  EXPECT_NE(got.error().find("Tiltwick"), std::string::npos) << got.error();
  EXPECT_EQ(slurp(p.data() / "Tiltwick"), "occupied");
}

// Whatever text the page could not be given is moved aside, under a name no later one takes,
// before new settings replace it; the page hears of it once.
TEST_F(Library, SettingsThePageCouldNotTakeAreKeptAside) {
  fs::path support = p.data() / "Tiltwick", file = support / "settings.json";
  struct Case {
    const char* what;
    std::function<void()> make;
    std::string handed;
  } cases[] = {
      {"a Latin-1 byte", [&] { spit(file, "{\"scores\": {\"Caf\xe9\": [9000]}}"); }, "{}"},
      {"not JSON", [&] { spit(file, "{\"scores\": "); }, "{\"scores\": "},
      {"over the size cap", [&] { spit(file, "{}"); fs::resize_file(file, kLargestText + 1); }, "{}"},
      {"NULs after the JSON", [&] { spit(file, std::string("{\"scores\": {}}\0\0\0\0", 18)); }, std::string("{\"scores\": {}}\0\0\0\0", 18)},
      {"two byte order marks", [&] { spit(file, "\xEF\xBB\xBF\xEF\xBB\xBF{}"); }, "\xEF\xBB\xBF{}"},
  };
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    c.make();
    auto before = slurp(file);
    EXPECT_EQ(post({{"op", "getSettings"}}), Value(c.handed));
    p.shell.lines.clear();
    p.web().evaluated.clear();
    EXPECT_EQ(post({{"op", "setSettings"}, {"json", "{\"new\": 1}"}}), Value(true));
    auto aside = "settings.json.unreadable" + (++n > 1 ? "-" + std::to_string(n) : std::string());
    EXPECT_EQ(slurp(support / aside), before);
    EXPECT_EQ(slurp(file), "{\"new\": 1}");
    ASSERT_EQ(p.shell.lines.size(), 1u);
    EXPECT_TRUE(p.shell.lines[0].starts_with("Tiltwick: ")) << p.shell.lines[0];
    EXPECT_NE(p.shell.lines[0].find("“" + aside + "” in “" + support.string() + "”"), std::string::npos) << p.shell.lines[0];
    EXPECT_EQ(p.shell.lines[0].find(".;"), std::string::npos) << p.shell.lines[0];
    EXPECT_EQ(p.web().evaluated, std::vector<std::string>{"window.KR?.settingsKept?.(\"" + aside + "\"," +
                                                          Value(support.string()).dump() + ")"});
  }
  // Settings the page can read are simply replaced.
  EXPECT_EQ(post({{"op", "setSettings"}, {"json", "{}"}}), Value(true));
  EXPECT_FALSE(fs::exists(support / "settings.json.unreadable-6"));
}

// Whatever the page writes it can read again, in any later run: an escape of half a surrogate
// pair, a number past a double's range.
TEST_F(Library, SettingsThePageWroteAreNeverKeptAside) {
  fs::path file = p.data() / "Tiltwick/settings.json";
  for (auto text : {"{\"scores\": {\"Moon \\ud83c.pinball\": [9000]}}", "{\"volume\": 1e400}"}) {
    spit(file, text);
    EXPECT_EQ(post({{"op", "setSettings"}, {"json", "{}"}}), Value(true));
  }
  EXPECT_FALSE(fs::exists(file.parent_path() / "settings.json.unreadable"));
  EXPECT_TRUE(p.web().evaluated.empty());
}

// The same bytes are kept once however often a run is cut short before its write, and no number
// of copies kept stops a save.
TEST_F(Library, SettingsKeptAsideOnceAndWithoutLimit) {
  fs::path support = p.data() / "Tiltwick", file = support / "settings.json";
  for (int n = 2; n <= 1000; ++n) spit(support / ("settings.json.unreadable-" + std::to_string(n)), "old " + std::to_string(n));
  spit(support / "settings.json.unreadable-x", "not one of ours");
  for (int run = 0; run < 3; ++run) {
    if (run < 2) {
      spit(file, "{\"scores\": ");
    } else {  // cut short between keeping the copy and writing
      fs::remove(file);
      fs::create_hard_link(support / "settings.json.unreadable-1001", file);
    }
    p.web().evaluated.clear();
    EXPECT_EQ(post({{"op", "setSettings"}, {"json", "{}"}}), Value(true));
    EXPECT_EQ(slurp(file), "{}");
    EXPECT_EQ(p.web().evaluated.size(), 1u);
    EXPECT_NE(p.web().evaluated.at(0).find("unreadable-1001"), std::string::npos) << p.web().evaluated.at(0);
  }
  EXPECT_EQ(slurp(support / "settings.json.unreadable-1001"), "{\"scores\": ");
  EXPECT_FALSE(fs::exists(support / "settings.json.unreadable-1002"));
  EXPECT_FALSE(fs::exists(support / "settings.json.unreadable"));
}

TEST_F(Library, SettingsLoseTheirByteOrderMark) {
  spit(p.data() / "Tiltwick/settings.json", "\xEF\xBB\xBF{\"volume\": 1}");
  EXPECT_EQ(post({{"op", "getSettings"}}), Value("{\"volume\": 1}"));
  EXPECT_EQ(post({{"op", "setSettings"}, {"json", "{}"}}), Value(true));
  EXPECT_FALSE(fs::exists(p.data() / "Tiltwick/settings.json.unreadable"));
  EXPECT_TRUE(p.shell.lines.empty());
}

// A special file is neither read nor renamed: it is said why, and a regular file takes its place.
TEST_F(Library, ASpecialSettingsFileIsLeftUnreadAndReplaced) {
  fs::path file = p.data() / "Tiltwick/settings.json";
  fs::create_directories(file.parent_path());
  ASSERT_EQ(mkfifo(file.c_str(), 0644), 0);
  EXPECT_EQ(post({{"op", "getSettings"}}), Value("{}"));
  EXPECT_EQ(post({{"op", "setSettings"}, {"json", "{}"}}), Value(true));
  EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(file)));
  ASSERT_EQ(p.shell.lines.size(), 1u);
  EXPECT_NE(p.shell.lines[0].find("not a regular file"), std::string::npos) << p.shell.lines[0];
}

// A replaced file keeps its permissions; a settings file that is a link is written through it,
// while a table that is a link is replaced by a file of its own.
TEST_F(Library, WritesKeepModesAndTheSettingsLink) {
  auto dotfiles = p.home() / "dotfiles";
  spit(dotfiles / "tiltwick.json", "{}");
  fs::permissions(dotfiles / "tiltwick.json", fs::perms::owner_read | fs::perms::owner_write);
  fs::create_directories(p.data() / "Tiltwick");
  fs::create_symlink(dotfiles / "tiltwick.json", p.data() / "Tiltwick/settings.json");
  EXPECT_EQ(post({{"op", "setSettings"}, {"json", "{\"a\": 1}"}}), Value(true));
  EXPECT_TRUE(fs::is_symlink(p.data() / "Tiltwick/settings.json"));
  EXPECT_EQ(slurp(dotfiles / "tiltwick.json"), "{\"a\": 1}");
  EXPECT_EQ(fs::status(dotfiles / "tiltwick.json").permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write);

  // A link to a file not made yet is written through too; one into a folder that is not there
  // is refused, and stays.
  fs::remove(dotfiles / "tiltwick.json");
  EXPECT_EQ(post({{"op", "setSettings"}, {"json", "{\"b\": 2}"}}), Value(true));
  EXPECT_TRUE(fs::is_symlink(p.data() / "Tiltwick/settings.json"));
  EXPECT_EQ(slurp(dotfiles / "tiltwick.json"), "{\"b\": 2}");
  fs::remove(p.data() / "Tiltwick/settings.json");
  fs::create_symlink("../../missing/tiltwick.json", p.data() / "Tiltwick/settings.json");
  auto refused = post({{"op", "setSettings"}, {"json", "{}"}});
  ASSERT_FALSE(refused);
  EXPECT_NE(refused.error().find("tiltwick.json"), std::string::npos) << refused.error();
  EXPECT_TRUE(fs::is_symlink(p.data() / "Tiltwick/settings.json"));

  spit(dotfiles / "shared.pinball", "theirs");
  fs::create_directories(tables);
  fs::create_symlink(dotfiles / "shared.pinball", tables / "Shared.pinball");
  EXPECT_EQ(post({{"op", "save"}, {"name", "Shared"}, {"json", "mine"}, {"over", true}}),
            Value({{"file", "Shared.pinball"}}));
  EXPECT_FALSE(fs::is_symlink(tables / "Shared.pinball"));
  EXPECT_EQ(slurp(dotfiles / "shared.pinball"), "theirs");
}

// A name copied from another system in decomposed form is the same table as its composed form.
TEST_F(Library, SaveFindsACanonicallyEquivalentName) {
  spit(tables / "Cafe\u0301.pinball", "from a Mac");
  EXPECT_EQ(post({{"op", "save"}, {"name", "Caf\u00e9"}, {"json", "new"}}), Value({{"exists", true}}));
  EXPECT_EQ(post({{"op", "save"}, {"name", "Caf\u00e9"}, {"json", "new"}, {"over", true}}),
            Value({{"file", "Cafe\u0301.pinball"}}));
  EXPECT_EQ(slurp(tables / "Cafe\u0301.pinball"), "new");
  EXPECT_EQ(listed(), std::vector<std::string>{"Cafe\u0301.pinball"});
  // Looking reads the whole folder, so a new name with marks is saved from the library's worker.
  fake::Replies replies;
  app->message(tw::fake::Message(Value{{"op", "save"}, {"name", "Ol\u00e9"}, {"json", "{}"}}), replies.make());
  EXPECT_TRUE(replies.got.empty());
  p.settle();
  EXPECT_EQ(replies.got, (std::vector<Result<Value>>{Value({{"file", "Ol\u00e9.pinball"}})}));
}

// A save never waits behind a listing, and one still looking when the program ends is written
// before it goes, and answered once.
TEST_F(Library, SavesPassListingsAndAreFinishedAtTheEnd) {
  fake::Replies replies;
  app->message(tw::fake::Message(Value{{"op", "list"}}), replies.make());
  app->message(tw::fake::Message(Value{{"op", "save"}, {"name", "Ol\u00e9"}, {"json", "a"}}), replies.make());
  while (p.names.drain() + p.queue.drain() > 0) {
  }
  EXPECT_EQ(replies.got, (std::vector<Result<Value>>{Value({{"file", "Ol\u00e9.pinball"}})}));
  EXPECT_FALSE(p.library.tasks.empty()) << "the listing is still to run";

  for (auto name : {"B\u00e9", "C\u00e9"})
    app->message(tw::fake::Message(Value{{"op", "save"}, {"name", name}, {"json", "b"}}), replies.make());
  app->willTerminate();
  EXPECT_EQ(slurp(tables / "B\u00e9.pinball"), "b");
  EXPECT_EQ(slurp(tables / "C\u00e9.pinball"), "b");
  EXPECT_EQ(replies.got.size(), 3u);
  p.settle();
  EXPECT_EQ(replies.got.size(), 4u) << "the listing's reply alone";
}

TEST_F(Library, RemoveNeverTakesAFolderAndNamesNothingOddly) {
  spit(tables / "x.pinball" / "inside.txt", "kept");
  auto folder = post({{"op", "remove"}, {"file", "x.pinball"}});
  ASSERT_FALSE(folder);
  EXPECT_NE(folder.error().find("it is a folder"), std::string::npos) << folder.error();
  EXPECT_TRUE(fs::exists(tables / "x.pinball" / "inside.txt"));
  for (auto* name : {".pinball", ".kickrail"}) EXPECT_EQ(post({{"op", "remove"}, {"file", name}}), Failure("bad name"));
}

// A name of megabytes is refused before any work is done on it; names in error texts are cut
// to a readable length.
TEST_F(Library, HugeNamesAreRefusedAndLongOnesQuotedShort) {
  std::string huge(2 << 20, 'n');
  EXPECT_EQ(post({{"op", "save"}, {"name", huge}, {"json", "{}"}}), Value({{"error", "That name can't be used."}}));
  EXPECT_EQ(post({{"op", "remove"}, {"file", huge}}), Failure("bad name"));
  auto tooLong = post({{"op", "save"}, {"name", std::string(300, 'l')}, {"json", "{}"}});
  ASSERT_TRUE(tooLong->contains("error")) << tooLong->dump();
  auto error = (*tooLong)["error"].get<std::string>();
  EXPECT_LT(error.size(), 200u) << error;
  EXPECT_NE(error.find("…"), std::string::npos) << error;
}

}  // namespace
}  // namespace tw
