#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>

#include "fakes/disk.h"
#include "fakes/platform.h"
#include "storage/json.h"
#include "storage/names.h"

namespace tw {
namespace {

namespace fs = std::filesystem;
using fake::slurp;
using fake::spit;

// The page's parser is the judge: what JSON.parse takes, and only that.
TEST(PageParses, AgreesWithJsonParse) {
  using namespace std::string_literals;
  std::string deep = std::string(200000, '[') + std::string(200000, ']');
  struct Case {
    std::string text;
    bool parses;
  } cases[] = {
      {" \t\r\n{\"a\": [1, -0.5e+3, true, false, null, {\"b\": \"é🎱\u2028\"}]} \n", true},
      {"{\"Moon \\ud83c\": [9000], \"\\udc00\\u00E9\\/\\b\\f\\n\\r\\t\\\"\\\\\": 1}", true},
      {"1e400", true},
      {"\"\"", true},
      {deep, true},
      {"{}\0\0\0\0"s, false},
      {"{} \0 not json"s, false},
      {"\xEF\xBB\xBF{}", false},
      {"\f{}", false},
      {"", false},
      {"{\"a\": 1,}", false},
      {"[1,]", false},
      {"[1 2]", false},
      {"{\"a\" 1}", false},
      {"{a: 1}", false},
      {"{\"a\": 1", false},
      {"[", false},
      {"01", false},
      {"1.", false},
      {".5", false},
      {"-", false},
      {"1e", false},
      {"+1", false},
      {"NaN", false},
      {"tru", false},
      {"\"\\u12\"", false},
      {"\"\\x\"", false},
      {"\"tab\there\"", false},
      {"\"\xc3\x28\"", false},
      {"'single'", false},
      {"{} {}", false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(pageParses(c.text), c.parses) << (c.text.size() < 80 ? c.text : "deep nesting");
}

TEST(Folders, CarryOverFromTheOlderLocations) {
  // Each case lays out some files under the home folder, reads tables, and looks at the result.
  struct Case {
    const char* name;
    std::vector<std::string> before;  // relative to home; a trailing "/" makes a folder
    std::vector<std::string> present;
    std::vector<std::string> absent;
  } cases[] = {
      {"nothing on disk: nothing is created", {}, {}, {".local/share/Tiltwick"}},
      {"former folder copied whole; legacy tables not consulted",
       {".local/share/Kickrail/settings.json", ".local/share/Kickrail/Tables/k.pinball",
        "Pinball/Tables/legacy.pinball"},
       {".local/share/Tiltwick/settings.json", ".local/share/Tiltwick/Tables/k.pinball",
        ".local/share/Kickrail/settings.json", ".local/share/Kickrail/Tables/k.pinball"},
       {".local/share/Tiltwick/Tables/legacy.pinball"}},
      {"existing support folder, even empty, wins over the former one",
       {".local/share/Tiltwick/", ".local/share/Kickrail/settings.json"},
       {},
       {".local/share/Tiltwick/settings.json"}},
      {"legacy tables: only the exact extensions, copied, originals kept",
       {"Pinball/Tables/a.pinball", "Pinball/Tables/b.kickrail", "Pinball/Tables/c.txt",
        "Pinball/Tables/d.PINBALL", "Pinball/Tables/.hidden.pinball", "Pinball/Tables/f.pinball/x"},
       {".local/share/Tiltwick/Tables/a.pinball", ".local/share/Tiltwick/Tables/b.kickrail",
        ".local/share/Tiltwick/Tables/.hidden.pinball", ".local/share/Tiltwick/Tables/f.pinball/x",
        "Pinball/Tables/a.pinball", "Pinball/Tables/c.txt"},
       {".local/share/Tiltwick/Tables/c.txt", ".local/share/Tiltwick/Tables/d.PINBALL"}},
      {"existing empty tables folder: nothing copied",
       {".local/share/Tiltwick/Tables/", "Pinball/Tables/a.pinball"},
       {},
       {".local/share/Tiltwick/Tables/a.pinball"}},
  };
  for (const auto& c : cases) {
    fake::Platform p;
    for (const auto& entry : c.before) {
      if (entry.ends_with("/")) fs::create_directories(p.home() / entry);
      else spit(p.home() / entry, entry);
    }
    auto app = p.app();
    EXPECT_EQ(app->tables(), p.data() / "Tiltwick" / "Tables") << c.name;
    EXPECT_EQ(app->support(), p.data() / "Tiltwick") << c.name;
    for (const auto& entry : c.present) EXPECT_TRUE(fs::exists(p.home() / entry)) << c.name << ": " << entry;
    for (const auto& entry : c.absent) EXPECT_FALSE(fs::exists(p.home() / entry)) << c.name << ": " << entry;
  }
}

TEST(Folders, CopiedTablesKeepTheirContentAndNothingIsOverwritten) {
  fake::Platform p;
  spit(p.home() / "Pinball/Tables/a.pinball", "legacy text");
  auto app = p.app();
  EXPECT_EQ(slurp(app->tables() / "a.pinball"), "legacy text");
}

// An entry the copy cannot take is left out and the rest still arrives, so the carry-over is
// whole on its one try; the former folder keeps everything.
TEST(Folders, CarryOverGetsPastEntriesItCannotCopy) {
  fake::Platform p;
  auto former = p.data() / "Kickrail";
  fs::create_directories(former / "Tables");
  fs::create_symlink("nowhere", former / "a-dangling-link");
  ASSERT_EQ(mkfifo((former / "b-fifo").c_str(), 0644), 0);
  spit(former / "settings.json", "{\"kept\": 1}");
  spit(former / "Tables" / "t.pinball", "t");
  auto app = p.app();
  EXPECT_EQ(slurp(app->support() / "settings.json"), "{\"kept\": 1}");
  EXPECT_EQ(slurp(app->tables() / "t.pinball"), "t");
  EXPECT_EQ(fs::read_symlink(app->support() / "a-dangling-link"), "nowhere");
  EXPECT_TRUE(fs::is_fifo(former / "b-fifo"));
  EXPECT_TRUE(fs::is_symlink(former / "a-dangling-link"));
}

// Temporary files of killed writes go at the first use of each folder, in both modes.
TEST(Folders, FirstReadSweepsStaleTemporaryFiles) {
  for (bool testing : {false, true}) {
    fake::Platform p;
    auto support = testing ? p.temp.path / "out" : p.data() / "Tiltwick";
    auto old = fs::file_time_type::clock::now() - std::chrono::hours(1);
    for (auto folder : {support, support / "Tables"}) {
      spit(folder / ".tiltwick-Ab12Cd", "cut short");
      fs::last_write_time(folder / ".tiltwick-Ab12Cd", old);
    }
    auto app = testing ? p.app({"--selftest", "s.js", "out"}) : p.app();
    app->tables();
    app->support();
    EXPECT_EQ(p.library.drain(), 1) << "the tables folder, of any size, is swept off the main loop";
    EXPECT_FALSE(fs::exists(support / ".tiltwick-Ab12Cd")) << testing;
    EXPECT_FALSE(fs::exists(support / "Tables" / ".tiltwick-Ab12Cd")) << testing;
  }
}

TEST(Folders, SelfTestUsesTheOutputFolderAndCarriesNothingOver) {
  fake::Platform p;
  spit(p.home() / ".local/share/Kickrail/settings.json", "{}");
  spit(p.home() / "Pinball/Tables/a.pinball", "{}");
  auto app = p.app({"--selftest", "s.js", "out"});
  EXPECT_EQ(app->tables(), p.temp.path / "out" / "Tables");
  EXPECT_EQ(app->support(), p.temp.path / "out");
  EXPECT_FALSE(fs::exists(p.temp.path / "out"));
  EXPECT_FALSE(fs::exists(p.data() / "Tiltwick"));
}

TEST(Folders, KeptAfterTheFirstReadAndFailuresIgnored) {
  fake::Platform p;
  spit(p.home() / "Pinball/Tables/a.pinball", "{}");
  p.files.failing = {"copy"};
  auto app = p.app();
  auto first = app->tables();
  EXPECT_TRUE(fs::is_directory(first));
  EXPECT_FALSE(fs::exists(first / "a.pinball"));
  fs::remove_all(p.data());
  p.files.failing.clear();
  EXPECT_EQ(app->tables(), first);
  EXPECT_FALSE(fs::exists(first));  // no second carry-over
  app->tables = p.temp.path / "elsewhere";
  EXPECT_EQ(app->tables(), p.temp.path / "elsewhere");
}

TEST(Names, CleaningTable) {
  struct Case {
    std::string name;
    std::optional<std::string> file;
  } cases[] = {
      {"My Table", "My Table.pinball"},
      {"My Table.pinball", "My Table.pinball"},
      {"Old.kickrail", "Old.pinball"},
      {"Table.pinball.kickrail", "Table.pinball.pinball"},
      {"Table.PINBALL", "Table.PINBALL.pinball"},
      {"Table.pinball ", "Table.pinball.pinball"},
      {"A/B: C?", "A-B- C-.pinball"},
      {"  ..Night.. ", "Night.pinball"},
      {"-x-", "-x-.pinball"},
      {" / ", "-.pinball"},
      {"One\r\nTwo", "One-Two.pinball"},
      {"a\\b|c*d\"e<f>g", "a-b-c-d-e-f-g.pinball"},
      {"L1\nL2\vL3\fL4\rL5\u0085L6\u2028L7\u2029", "L1-L2-L3-L4-L5-L6-L7-.pinball"},
      {"e\u0301", "\u00e9.pinball"},
      {":\u0301x", ":\u0301x.pinball"},  // a colon with a mark on it is another character
      {"tab\there", "tab\there.pinball"},
      {"🎱 Ünïcode", "🎱 Ünïcode.pinball"},
      {std::string("a\0b", 3), "a-b.pinball"},
      {"a/\u0301b", "a-b.pinball"},          // a slash stays a slash under a combining mark
      {"\u0600/x", "-x.pinball"},            // or after a prepended character
      {"../../etc/passwd", "-..-etc-passwd.pinball"},
      {"...", std::nullopt},
      {".pinball", std::nullopt},
      {".kickrail", std::nullopt},
      {"", std::nullopt},
      {" . . ", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(tableFileName(c.name), c.file) << c.name;
}

TEST(Names, FileURLIsInsideTheTablesFolder) {
  fake::Platform p;
  auto app = p.app();
  EXPECT_EQ(app->fileURL("A/B"), p.data() / "Tiltwick" / "Tables" / "A-B.pinball");
  EXPECT_EQ(app->fileURL(".."), std::nullopt);
}

}  // namespace
}  // namespace tw
