#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "fakes/message.h"
#include "fakes/disk.h"
#include "fakes/platform.h"
#include "fakes/reply.h"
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

TEST_F(Library, ListKeepsOnlyTablesInFileBrowserOrder) {
  for (auto* name : {"Table 10.pinball", "notes.txt", "table 2.pinball", "x.PINBALL", "readme",
                     "Apple.pinball", "folder.pinball/"}) {
    if (std::string(name).ends_with("/")) fs::create_directories(tables / name);
    else spit(tables / name, "{}");
  }
  EXPECT_EQ(listed(), (std::vector<std::string>{"Apple.pinball", "folder.pinball",
                                                "table 2.pinball", "Table 10.pinball"}));
  EXPECT_TRUE(fs::exists(tables / "x.PINBALL"));
}

TEST_F(Library, UnreadableOrInvalidTablesListWithEmptyText) {
  spit(tables / "bad.pinball", "\xff\xfe{}");
  fs::create_directories(tables / "dir.pinball");
  auto got = post({{"op", "list"}});
  EXPECT_EQ((*got)[0]["json"], "");
  EXPECT_EQ((*got)[1]["json"], "");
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
  auto calls = p.web().calls.size();
  p.workspace.unshown(tables);
  p.workspace.unshown(p.temp.path / "caf\xe9");
  ASSERT_EQ(p.web().calls.size(), calls + 2);
  EXPECT_NE(p.web().calls[calls].body.find("KR?.tablesFolderUnshown?.(f)"), std::string::npos);
  EXPECT_EQ(p.web().calls[calls].args, Value({{"f", tables.string()}}));
  EXPECT_EQ(p.web().calls[calls + 1].args, Value({{"f", (p.temp.path / "caf\uFFFD").string()}}));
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

}  // namespace
}  // namespace tw
