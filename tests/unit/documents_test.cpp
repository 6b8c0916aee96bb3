/*
 * Hands files to the app as the desktop would and checks which names the page is asked to open,
 * what lands in the library folder and what is reported when a file is refused. Files from outside
 * are copied in under a free name; files already in the library are offered without a copy.
 * Nothing moves until the page has answered that it is ready, so most tests call becomeReady
 * first, open files, then drain the calls with offered.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "fakes/disk.h"
#include "fakes/platform.h"

namespace tw {
namespace {

namespace fs = std::filesystem;
using fake::slurp;
using fake::spit;

struct Documents : ::testing::Test {
  fake::Platform p;
  std::unique_ptr<App> app = p.launched();
  fs::path tables = p.data() / "Tiltwick" / "Tables";
  fs::path outside = p.temp.path / "Downloads";

  // Two steps, in this order: the load ends, which makes the app ask the page, and the page
  // answers yes.
  void becomeReady() {
    app->finished();
    p.web().finish(Value(true));
  }

  // The names the page was asked to open, in order; each call finishes as the page would.
  std::vector<std::string> offered() {
    std::vector<std::string> names;
    while (!p.web().calls.empty()) {
      auto& call = p.web().calls.front();
      EXPECT_EQ(call.body, "await KR.openFile(f)");
      // The name is read before finish, since call refers to the entry that finish takes off the
      // queue.
      names.push_back(call.args.at("f"));
      p.web().finish(Value(nullptr));
    }
    return names;
  }
};

TEST_F(Documents, OutsideFilesAreImportedUnderFreeNames) {
  becomeReady();
  spit(outside / "Castle.pinball", "castle");
  spit(outside / "Old.kickrail", "old");
  spit(outside / "Castle", "bare");
  for (int i = 0; i < 3; ++i) app->opened({outside / "Castle.pinball"});
  // Both names end up with the .pinball extension. The bare Castle then meets the three copies
  // made above and becomes "Castle 4.pinball".
  app->opened({outside / "Old.kickrail", outside / "Castle"});
  EXPECT_EQ(offered(), (std::vector<std::string>{"Castle.pinball", "Castle 2.pinball",
                                                 "Castle 3.pinball", "Old.pinball",
                                                 "Castle 4.pinball"}));
  EXPECT_EQ(slurp(tables / "Castle 3.pinball"), "castle");
  EXPECT_EQ(slurp(tables / "Castle 4.pinball"), "bare");
  // Importing copies and does not move, so the source file is still there.
  EXPECT_EQ(slurp(outside / "Castle.pinball"), "castle");
}

TEST_F(Documents, FilesInTheLibraryAreOfferedAsTheyAre) {
  becomeReady();
  spit(tables / "Old.kickrail", "old");
  spit(tables / "Caf\u00e9.pinball", "nfc");
  // Three spellings of one path, with "." and ".." in them; comparing the text alone would take
  // the last two for files outside the library.
  app->opened({tables / "Old.kickrail", tables / "." / "Old.kickrail",
               tables / ".." / "Tables" / "Old.kickrail"});
  EXPECT_EQ(offered(), (std::vector<std::string>(3, "Old.kickrail")));
  // The same folder spelled in another Unicode form is the same folder.
  app->tables = p.temp.path / "Cafe\u0301s";
  spit(p.temp.path / "Caf\u00e9s" / "T.pinball", "t");
  app->opened({p.temp.path / "Caf\u00e9s" / "T.pinball"});
  EXPECT_EQ(offered(), std::vector<std::string>{"T.pinball"});
  EXPECT_EQ(std::distance(fs::directory_iterator(tables), fs::directory_iterator()), 2);  // no copies
}

TEST_F(Documents, FilesBeforeReadinessWaitAndKeepTheirOrder) {
  for (auto* name : {"a.pinball", "b.pinball", "c.pinball"}) spit(outside / name, name);
  // Opened out of alphabetical order, so that a folder listing or a sort could not pass for the
  // order of arrival.
  app->opened({outside / "c.pinball"});
  app->opened({outside / "a.pinball", outside / "b.pinball"});
  // Even the copy waits for the page, not just the offer.
  EXPECT_TRUE(fs::is_empty(tables));
  EXPECT_TRUE(p.web().calls.empty());
  app->finished();
  p.web().finish(Value(true));
  EXPECT_EQ(offered(), (std::vector<std::string>{"c.pinball", "a.pinball", "b.pinball"}));
  EXPECT_TRUE(app->waiting.empty());
}

// The page hears why a file could not be opened, and so does the log; nothing is offered.
TEST_F(Documents, ACopyFailureIsLoggedAndToldToThePage) {
  becomeReady();
  p.web().evaluated.clear();
  app->opened({outside / "missing.pinball"});
  ASSERT_EQ(p.shell.lines.size(), 1u);
  EXPECT_EQ(p.shell.lines[0].rfind("Tiltwick: ", 0), 0u);
  EXPECT_NE(p.shell.lines[0].find("missing.pinball"), std::string::npos);
  spit(outside / "x\xe9.pinball", "x");
  // The source exists this time, so the failure comes from the copying step itself.
  p.files.failing = {"copy"};
  app->opened({outside / "x\xe9.pinball"});
  EXPECT_EQ(p.shell.lines.size(), 2u);
  EXPECT_TRUE(offered().empty());
  ASSERT_EQ(p.web().evaluated.size(), 2u);
  // The page gets the same reason as the log without the program's prefix. Dumping it as a value
  // adds the quotes and escapes a script string needs.
  auto why = p.shell.lines[0].substr(std::string_view("Tiltwick: ").size());
  EXPECT_EQ(p.web().evaluated[0], "window.KR?.fileUnopened?.(\"missing.pinball\"," + Value(why).dump() + ")");
  EXPECT_EQ(p.web().evaluated[1], "window.KR?.fileUnopened?.(\"x\uFFFD.pinball\",\"copy failed\")");
}

// What is not a file to import is refused with one line each, and nothing is copied; a name
// that is not UTF-8 arrives under one the page can take.
TEST_F(Documents, FoldersAndSpecialFilesAreRefusedAndForeignNamesMadeUtf8) {
  becomeReady();
  spit(outside / "inner" / "t.pinball", "t");
  ASSERT_EQ(mkfifo((outside / "pipe.pinball").c_str(), 0644), 0);
  app->opened({outside, outside / "pipe.pinball", tables.parent_path(), tables / ".", tables / ""});
  ASSERT_EQ(p.shell.lines.size(), 5u);
  // The other four are folders, among them the library itself spelled with a trailing "." and with
  // a trailing slash. Index 1 is the pipe, which has a message of its own.
  for (auto i : {0, 2, 3, 4})
    EXPECT_NE(p.shell.lines[i].find("it is a folder"), std::string::npos) << p.shell.lines[i];
  EXPECT_NE(p.shell.lines[1].find("not a regular file"), std::string::npos) << p.shell.lines[1];
  EXPECT_TRUE(offered().empty());
  EXPECT_TRUE(fs::is_empty(tables));

  spit(outside / "caf\xe9.pinball", "latin");
  // This one is already in the library, yet its name has to be made valid UTF-8 too before the
  // page can be given it.
  spit(tables / "own\xe9.pinball", "in the library already");
  app->opened({outside / "caf\xe9.pinball", tables / "own\xe9.pinball"});
  EXPECT_EQ(offered(), (std::vector<std::string>{"caf\ufffd.pinball", "own\ufffd.pinball"}));
  EXPECT_EQ(slurp(tables / "caf\ufffd.pinball"), "latin");
}

TEST_F(Documents, SelfTestRunsTheScriptAfterTheWaitingFiles) {
  // The fixture's app was launched in normal mode, so self-test mode needs a second platform.
  fake::Platform q;
  auto testing = q.launched({"--selftest", "s.js", "out"});
  spit(q.temp.path / "in.pinball", "in");
  testing->opened({q.temp.path / "in.pinball"});
  testing->finished();
  q.web().finish(Value(true));
  // Both calls are queued before either is answered, so their order here is what puts the file
  // ahead of the script.
  ASSERT_EQ(q.web().calls.size(), 2u);
  EXPECT_EQ(q.web().calls[0].body, "await KR.openFile(f)");
  EXPECT_EQ(q.web().calls[1].body, "return 'no script'");
}

}  // namespace
}  // namespace tw
