/*
 * Runs the updater against a local HTTP server, from reading a feed to saving a signed download.
 * The usual path is to serve a feed, make a controller, start it or ask it to check, and then let
 * spin run the main loop until Shown has recorded a line. The setting, the time of the last check
 * and the skipped version live in files, which SetUp removes; a test that needs another first
 * start calls it again. Shown and the server keep their records across such calls, so loops clear
 * those themselves.
 */
#include "updater/updater.h"

#include "updater/download.h"

#include <glib.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "platform/glib/queue.h"
#include "platform/glib/shell.h"
#include "platform/glib/state.h"
#include "updater/schedule.h"
#include "updater/server.h"
#include "updater/store.h"

namespace tw::updates {
namespace {

using test::Server;
using test::spin;

// The arguments go into the XML as they are, so they must hold no markup or quotes. The enclosure
// has neither length nor signature: these feeds serve to test the verdict on a version, not a
// download.
std::string feed(const std::string& version, const std::string& title = "Tiltwick") {
  return "<rss version='2.0' xmlns:sparkle='http://www.andymatuschak.org/xml-namespaces/"
         "sparkle'><channel><item><title>" +
         title + "</title><link>https://tiltwick.example/</link><enclosure url='https://"
         "tiltwick.example/t.tar.gz' sparkle:version='" +
         version + "'/></item></channel></rss>";
}

std::filesystem::path defaultsFile() { return glib::defaultsPath(); }
// Must name the file the store itself writes. Otherwise SetUp would remove nothing, and the last
// check of one test would decide whether the next one finds a check due.
std::filesystem::path stateFile() {
  return std::filesystem::path(g_get_user_state_dir()) / "Tiltwick" / "state.ini";
}

// Makes the folder first, since a test may write before anything has been saved there. The stream
// truncates, so the text replaces what the file held.
void write(const std::filesystem::path& file, const std::string& text) {
  std::filesystem::create_directories(file.parent_path());
  std::ofstream(file) << text;
}

// The unnamed stream lives to the end of the statement, long enough for its buffer to be copied. A
// file that is absent or empty gives an empty string.
std::string read(const std::filesystem::path& file) {
  std::stringstream s;
  s << std::ifstream(file).rdbuf();
  return s.str();
}

std::int64_t now() { return g_get_real_time() / G_USEC_PER_SEC; }

// Records what the user would be shown, one line each, and answers as told.
struct Shown : Prompt {
  std::vector<std::string> seen;
  std::optional<Choice> choice;    // given to each offer at once, if set
  std::optional<bool> answer;      // likewise to the question
  std::vector<Offer> offers;
  // Counted apart from seen, so that a test waiting for seen to grow gets the outcome of a check
  // and not its beginning.
  int checks = 0;                              // "Checking for updates…" shown
  std::move_only_function<void()> stop;        // its Cancel
  void checking(std::move_only_function<void()> c) override {
    ++checks;
    stop = std::move(c);
  }
  void upToDate(const std::string& ours) override { seen.push_back("up to date " + ours); }
  void available(const Offer& o, std::move_only_function<void(Choice)> chosen) override {
    // Both records are made before the answer is given. Choosing get may begin the download within
    // that call, and its "downloading" line has to come after the offer. With no choice set, the
    // callback is dropped and the offer stays unanswered.
    offers.push_back(o);
    seen.push_back(o.version + " over " + o.ours + ": " + o.item.title + (o.critical ? " (critical)" : "") +
                   (o.critical ? " (not skippable)" : ""));
    if (choice) chosen(*choice);
  }
  void failed(const std::string& message) override { seen.push_back(message); }
  void ask(std::move_only_function<void(bool)> a) override {
    // Recorded whether or not an answer is set, so that tests can count how often the question
    // came. Without an answer the callback is dropped and the setting is left undecided.
    seen.push_back("ask");
    if (answer) a(*answer);
  }
  std::move_only_function<void()> cancel;  // the download's, once one begins
  std::function<void()> onDownloading;  // what the player does as it begins
  void downloading(std::move_only_function<void()> c) override {
    seen.push_back("downloading");
    cancel = std::move(c);
    if (onDownloading) onDownloading();
  }
  std::vector<std::uint64_t> got;  // each progress report
  void progress(std::uint64_t bytes, std::uint64_t total) override {
    // Repeated reports of the same count are folded into one, so the size of got tells how often
    // the download advanced, not how often it was reported.
    if (got.empty() || got.back() != bytes) got.push_back(bytes);
    EXPECT_LE(bytes, total);
  }
  void downloaded(Result<std::filesystem::path> file) override {
    // A saved file is recorded by its name alone, as in "saved t.tgz", because the folder differs
    // from run to run. A failure is recorded as the very message the user would read.
    seen.push_back(file ? "saved " + file->filename().string() : file.error());
  }
};

// Leaving location unset means the delegate has no say and the built-in feed serves. An empty
// string is an answer and does not fall back. asked counts the calls, and playing holds back what
// was not asked for.
struct Feed : UpdaterDelegate {
  std::optional<std::string> location;
  bool playing = false;
  int asked = 0;
  std::optional<std::string> feedLocation(Updater&) override {
    ++asked;
    return location;
  }
  bool busy(Updater&) override { return playing; }
};

class UpdaterTest : public testing::Test {
 protected:
  // Puts the updater back to a first start: no setting, no last check, no skipped version.
  // Removing a file that is not there is no error, so it can be called at any time.
  void SetUp() override {
    std::filesystem::remove(defaultsFile());
    std::filesystem::remove(stateFile());
  }

  // A controller with our version 1.2 (and the build number, if given) whose delegate answers
  // the server's "/feed.xml".
  std::unique_ptr<UpdateController> make(bool start, std::string builtIn = "", Limits limits = {},
                                         std::string version = "1.2", std::string build = "",
                                         std::string key = "", unsigned stall = 30) {
    // Options is filled by position, so the order here must follow its fields. stall is in
    // seconds: with 1, a stalled download reports that nothing arrived for 1 seconds.
    framework = std::make_unique<Framework>(Options{version, build, builtIn, key, limits, 0.05, stall}, shown, queue);
    return framework->controller(start, delegate);
  }

  // Runs an interactive check to its end and answers what it showed.
  std::string check(UpdateController& c) {
    // Waits for growth past the present count, so that checks can follow one another without
    // clearing seen. On time out the expectation fails and the result is empty, rather than the
    // line of an earlier check.
    auto before = shown.seen.size();
    c.checkForUpdates(nullptr);
    EXPECT_TRUE(spin([&] { return shown.seen.size() > before; }, 10));
    return shown.seen.size() > before ? shown.seen.back() : "";
  }

  glib::MainQueue queue;
  Server server;
  Shown shown;
  Feed delegate;
  // Declared last and so destroyed first, while the queue and the prompt it was given still exist.
  std::unique_ptr<Framework> framework;
};

TEST_F(UpdaterTest, StartingChecksTheFeedOnceWhenADayHasPassed) {
  struct Case {
    std::optional<std::int64_t> last;
    std::string body;
    std::vector<std::string> seen;
  } cases[] = {
      {std::nullopt, feed("1.1"), {}},
      {now() - 2 * kDay, feed("1.2.0"), {}},
      {now() - 2 * kDay, feed("1.10", "Big"), {"1.10 over 1.2: Big"}},
      {std::nullopt, "<rss><channel>", {}},
  };
  for (const auto& c : cases) {
    SetUp();
    // With the setting given, the start neither asks the user nor waits for a second start. What
    // is left to decide is the time of the last check, and having none counts as due.
    setAutomaticChecks(true);
    if (c.last) setLastCheck(*c.last);
    server.asked.clear();
    shown.seen.clear();
    server.answers["/feed.xml"] = test::ok(c.body);
    delegate.location = server.at("/feed.xml");
    auto controller = make(true);
    EXPECT_TRUE(spin([&] { return !server.asked.empty(); }, 10));
    // The result is left unused on purpose. A row that expects silence waits out the half second
    // to show that nothing comes, while one that expects an offer ends as soon as it is there.
    spin([&] { return !shown.seen.empty(); }, 0.5);
    EXPECT_EQ(server.asked, std::vector<std::string>{"/feed.xml"}) << c.body;
    EXPECT_EQ(shown.seen, c.seen) << c.body;
    // Holds for the broken feed too: a check that fails still counts as made, so it is not
    // repeated at every start.
    EXPECT_NEAR(double(lastCheck().value_or(0)), double(now()), 5);
  }
}

// A feed past its size is refused without being held whole, one just below it is read as its
// pieces arrive, and a server that sends a byte now and then cannot hold a check up past its time.
TEST_F(UpdaterTest, ChecksAreBoundInSizeAndTime) {
  // Spaces before the item are ignored by XML, so a padded feed still parses and still offers 9.0.
  // With 3 << 20 it is about 3 MiB, over the limit of 2 MiB; with (2 << 20) - 1000 the feed's own
  // few hundred bytes still fit below it.
  auto padded = [](std::size_t by) {
    auto xml = feed("9.0");
    return xml.insert(xml.find("<item>"), std::string(by, ' '));
  };
  server.answers["/big.xml"] = test::ok(padded(3 << 20));
  server.answers["/large.xml"] = test::ok(padded((2 << 20) - 1000));
  // A byte every 200 ms keeps the connection lively, so only a limit on the whole time can end
  // this one.
  server.answers["/slow.xml"] = test::trickling(200);
  struct Case {
    const char* path;
    std::string seen;
  } cases[] = {
      {"/big.xml", "The update feed at " + server.at("/big.xml") + " is larger than 2 MiB."},
      {"/large.xml", "9.0 over 1.2: Tiltwick"},
      {"/slow.xml", "The update feed at " + server.at("/slow.xml") + " did not arrive within 1 seconds."},
  };
  for (const auto& c : cases) {
    delegate.location = server.at(c.path);
    // The limits are 2 MiB and 1 second, and the last field is the subject with which the messages
    // about a breach begin.
    auto controller = make(false, "", Limits{std::size_t(2) << 20, 1, "The update feed"});
    EXPECT_EQ(check(*controller), c.seen);
  }
}

// Four controllers that must stay quiet, each for a reason of its own: a check made lately, the
// setting off, a first start with no setting, and one that was not started though a check is due.
TEST_F(UpdaterTest, NoAutomaticCheckWhenRecentSwitchedOffOrNotStarted) {
  server.answers["/feed.xml"] = test::ok(feed("9.0"));
  delegate.location = server.at("/feed.xml");
  setAutomaticChecks(true);
  // Ten minutes short of a day ago, so the next check is not yet due.
  setLastCheck(now() - kDay + 600);
  auto recent = make(true);
  SetUp();
  setAutomaticChecks(false);
  auto off = make(true);
  SetUp();
  auto unasked = make(true);  // the first start
  SetUp();
  setAutomaticChecks(true);
  auto unstarted = make(false);
  // One wait serves all four, which the variables keep alive until then. A condition that is false
  // throughout makes spin run for its full time.
  spin([] { return false; }, 1.5);
  EXPECT_TRUE(server.asked.empty());
  EXPECT_TRUE(shown.seen.empty());
}

TEST_F(UpdaterTest, SwitchingAutomaticChecksBackOnChecksWhenDue) {
  server.answers["/feed.xml"] = test::ok(feed("1.0"));
  delegate.location = server.at("/feed.xml");
  setAutomaticChecks(false);
  auto controller = make(true);
  auto& updater = controller->updater();
  EXPECT_FALSE(updater.automaticallyChecks());
  spin([] { return false; }, 0.3);
  EXPECT_TRUE(server.asked.empty());
  // No check has been made yet, so one is due as soon as the setting is on. The wait above shows
  // that the start itself asked for nothing.
  updater.setAutomaticallyChecks(true);
  EXPECT_TRUE(updater.automaticallyChecks());
  EXPECT_TRUE(spin([&] { return !server.asked.empty(); }, 10));
}

TEST_F(UpdaterTest, InteractiveCheckTellsWhatItFound) {
  auto controller = make(false);
  delegate.location = server.at("/feed.xml");
  struct Case {
    std::string body;
    std::string seen;
  } cases[] = {
      {feed("1.3", "Spring"), "1.3 over 1.2: Spring"},
      {feed("1.2.0"), "up to date 1.2"},
      {feed("1.1"), "up to date 1.2"},
  };
  for (const auto& c : cases) {
    server.answers["/feed.xml"] = test::ok(c.body);
    EXPECT_EQ(check(*controller), c.seen);
  }
  // One controller made three checks and asked the delegate three times: the location is fetched
  // anew for each check and not kept.
  EXPECT_EQ(delegate.asked, 3);
}

// A check the player asked for says so at once and can be called off; one that came unasked
// shows nothing until it has something to say.
TEST_F(UpdaterTest, ACheckShowsItselfAndCanBeCancelled) {
  server.answers["/slow.xml"] = test::trickling(50);
  delegate.location = server.at("/slow.xml");
  auto controller = make(false);
  controller->checkForUpdates(nullptr);
  EXPECT_EQ(shown.checks, 1);
  EXPECT_FALSE(controller->updater().canCheck());
  // Cancelling only after the server has seen the request makes sure that a fetch under way is
  // called off, not one that has yet to begin.
  ASSERT_TRUE(spin([&] { return !server.asked.empty(); }, 10));
  shown.stop();
  EXPECT_TRUE(controller->updater().canCheck());
  // Time for a late answer to arrive; a cancelled check must not report even then.
  spin([] { return false; }, 0.5);
  EXPECT_TRUE(shown.seen.empty());
  // Another check may start at once, and reports as usual.
  server.answers["/feed.xml"] = test::ok(feed("1.3"));
  delegate.location = server.at("/feed.xml");
  EXPECT_EQ(check(*controller), "1.3 over 1.2: Tiltwick");
  EXPECT_EQ(shown.checks, 2);

  setAutomaticChecks(true);
  setLastCheck(now() - 2 * kDay);
  // The two checks above were counted, so the count starts again for the scheduled one. seen
  // already holds one line, which is why the wait below is for more than one.
  shown.checks = 0;
  auto scheduled = make(true);
  ASSERT_TRUE(spin([&] { return shown.seen.size() > 1; }, 10));
  EXPECT_EQ(shown.checks, 0);
}

// A check counts as running from the moment it is asked for, before the main loop has turned. A
// second request in that time is dropped, not queued: one fetch and one line are all that come of
// both.
TEST_F(UpdaterTest, CannotCheckWhileACheckRuns) {
  server.answers["/feed.xml"] = test::ok(feed("1.3"));
  delegate.location = server.at("/feed.xml");
  auto controller = make(false);
  auto& updater = controller->updater();
  EXPECT_TRUE(updater.canCheck());
  controller->checkForUpdates(nullptr);
  EXPECT_FALSE(updater.canCheck());
  controller->checkForUpdates(nullptr);
  EXPECT_TRUE(spin([&] { return !shown.seen.empty(); }, 10));
  EXPECT_TRUE(updater.canCheck());
  spin([] { return false; }, 0.3);
  EXPECT_EQ(server.asked.size(), 1u);
  EXPECT_EQ(shown.seen.size(), 1u);
}

TEST_F(UpdaterTest, FailuresSayWhatWentWrong) {
  server.answers["/bad.xml"] = test::ok("<rss><channel>\n<item></rss>");
  server.answers["/atom.xml"] = test::ok("<feed/>");
  // An entity of 100 KB used 3,000 times in an attribute would grow to 300 MB.
  std::string uses;
  for (int i = 0; i < 3000; ++i) uses += "&a;";
  auto bomb = feed("9.0");
  // 33 is the length of the address being replaced; the two must change together with feed(). The
  // expected message names the declaration, so the feed is turned down for declaring an entity at
  // all, whatever it would grow to.
  bomb.replace(bomb.find("https://tiltwick.example/t.tar.gz"), 33, uses);
  server.answers["/bomb.xml"] = test::ok("<!DOCTYPE rss [<!ENTITY a '" + std::string(100000, 'x') + "'>]>" + bomb);
  struct Case {
    std::optional<std::string> location;
    std::string builtIn;
    std::string seen;
  } cases[] = {
      {server.at("/missing.xml"), "",
       "The update feed at " + server.at("/missing.xml") + " answered \"404 Not Found\"."},
      {server.at("/bad.xml"), "",
       "The update feed at " + server.at("/bad.xml") +
           " could not be read: it is not well-formed XML (line 2)."},
      {server.at("/atom.xml"), "",
       "The update feed at " + server.at("/atom.xml") + " could not be read: it is not an RSS feed."},
      {server.at("/bomb.xml"), "",
       "The update feed at " + server.at("/bomb.xml") + " could not be read: it declares entities of its own."},

      {"feed.xml", "", "The update feed location \"feed.xml\" is not a web address."},
  };
  for (const auto& c : cases) {
    delegate.location = c.location;
    auto controller = make(false, c.builtIn);
    EXPECT_EQ(check(*controller), c.seen);
  }
  std::string nowhere;
  {
    // The server is gone at the closing brace, which leaves an address where nothing listens. The
    // end of that message comes from the network library and may vary, so only its beginning is
    // compared.
    Server gone;
    nowhere = gone.at("/feed.xml");
  }
  delegate.location = nowhere;
  auto controller = make(false);
  auto seen = check(*controller);
  EXPECT_EQ(seen.rfind("The update feed at " + nowhere + " could not be fetched: ", 0), 0u) << seen;
}

TEST_F(UpdaterTest, BuiltInFeedServesWhenTheDelegateGivesNone) {
  server.answers["/feed.xml"] = test::ok(feed("2.0"));
  // delegate.location is still unset here, and that is what lets the built-in address serve.
  auto controller = make(false, server.at("/feed.xml"));
  EXPECT_EQ(check(*controller), "2.0 over 1.2: Tiltwick");
}

TEST_F(UpdaterTest, PlainHttpAwayFromThisComputerIsNeverFetched) {
  auto outside = test::outsideAddress();
  if (outside.empty()) GTEST_SKIP() << "no address other than loopback";
  // Listens on the outside address as well, so fetching from there would succeed and show in
  // asked. An empty list then means that the updater held back, not that the connection failed.
  Server open(true);
  open.answers["/feed.xml"] = test::ok(feed("9.0"));
  auto away = "http://" + outside + ":" + std::to_string(open.port()) + "/feed.xml";
  // Begins on loopback, which is allowed, and leads away from it. The expected list has "/hop"
  // alone: the rule is applied again to the target of a redirect, before it is fetched.
  open.answers["/hop"] = test::moved(away);
  auto local = "http://127.0.0.1:" + std::to_string(open.port());
  auto refused = [](const std::string& at) {
    return "The update feed at " + at +
           " was not fetched: feeds and downloads are fetched only over https, or over http from this "
           "computer's own loopback address.";
  };
  struct Case {
    std::string location;
    std::string seen;
    std::vector<std::string> asked;
  } cases[] = {
      {away, refused(away), {}},
      {local + "/hop", refused(away), {"/hop"}},
      {"ftp://127.0.0.1/feed.xml", refused("ftp://127.0.0.1/feed.xml"), {}},
      {local + "/feed.xml", "9.0 over 1.2: Tiltwick", {"/feed.xml"}},
  };
  for (const auto& c : cases) {
    open.asked.clear();
    delegate.location = c.location;
    auto controller = make(false);
    EXPECT_EQ(check(*controller), c.seen);
    // Gives a request sent after the refusal time to reach the server and be noted.
    spin([] { return false; }, 0.2);
    EXPECT_EQ(open.asked, c.asked) << c.location;
  }
}

TEST_F(UpdaterTest, TheSettingKeepsTheRestOfTheDefaults) {
  auto text = "# mine\n[Defaults]\nUpdateFeedOverride=http://127.0.0.1:1/f.xml\n";
  write(defaultsFile(), text);
  // A missing setting is not the same as one that is off: the user can still be asked about the
  // first.
  EXPECT_EQ(automaticChecks(), std::nullopt);
  setAutomaticChecks(false);
  EXPECT_EQ(automaticChecks(), false);
  auto after = read(defaultsFile());
  EXPECT_NE(after.find("# mine"), std::string::npos) << after;
  EXPECT_NE(after.find("UpdateFeedOverride=http://127.0.0.1:1/f.xml"), std::string::npos);
  EXPECT_NE(after.find("CheckForUpdatesAutomatically=false"), std::string::npos);

}

// A line GKeyFile cannot read costs only that line: the rest is read, the line is reported once
// and kept when the setting is saved, and nothing unreadable turns automatic checks on.
TEST_F(UpdaterTest, ADefaultsFileIsReadAsFarAsItGoes) {
  // A setting counts only when it stands under a readable [Defaults] header. The value true below
  // the broken "[Defaults" and the one above any group are therefore both taken as not set, while
  // the feed line under the good header is still found.
  const std::string feedLine = "UpdateFeedOverride=http://127.0.0.1:1/f.xml";
  struct Case {
    std::string name, text;
    std::optional<bool> automatic;
    std::optional<std::string> feed;
    // Left empty where saving has no line to rewrite. In the last row "maybe" gives way to the new
    // value, so the search for lost lines has to pass over it.
    std::string replaced = "";  // the line that saving the setting rewrites
  } cases[] = {
      {"a line without =", "[Defaults]\nnot a key\nCheckForUpdatesAutomatically=false\n" + feedLine + "\n",
       false, "http://127.0.0.1:1/f.xml"},
      {"a bad group", "[Defaults\nCheckForUpdatesAutomatically=true\n[Defaults]\n" + feedLine, std::nullopt,
       "http://127.0.0.1:1/f.xml"},
      {"keys above any group", "CheckForUpdatesAutomatically=true\n[Defaults]\n", std::nullopt, std::nullopt},
      {"no key file at all", "this is not a key file", std::nullopt, std::nullopt},
      {"a value that is no boolean", "[Defaults]\nCheckForUpdatesAutomatically=maybe\n", std::nullopt,
       std::nullopt, "CheckForUpdatesAutomatically=maybe"},
  };
  glib::KeyFileDefaults defaults;
  for (const auto& c : cases) {
    write(defaultsFile(), c.text);
    testing::internal::CaptureStderr();
    EXPECT_EQ(automaticChecks(), c.automatic) << c.name;
    EXPECT_EQ(defaults.text("UpdateFeedOverride"), c.feed) << c.name;
    // Reads the setting a second time, so that a complaint repeated on each reading would turn up
    // in the captured text.
    EXPECT_EQ(automaticChecks(), c.automatic) << c.name;
    std::istringstream log(testing::internal::GetCapturedStderr());
    std::vector<std::string> told;
    for (std::string line; std::getline(log, line);) told.push_back(line);
    // The file in that row can be parsed as it stands; only its value is no boolean, and that is
    // not reported. In the other rows some line has to be complained of.
    EXPECT_EQ(told.empty(), c.name == "a value that is no boolean") << c.name;
    // A set drops repeats, so equal sizes mean that no line was logged twice.
    EXPECT_EQ(std::set<std::string>(told.begin(), told.end()).size(), told.size()) << c.name << ": told again";
    setAutomaticChecks(false);
    EXPECT_EQ(automaticChecks(), false) << c.name;
    EXPECT_EQ(defaults.text("UpdateFeedOverride"), c.feed) << c.name;
    auto after = read(defaultsFile());
    std::istringstream lines(c.text);
    for (std::string line; std::getline(lines, line);) {
      if (line == c.replaced) continue;
      EXPECT_NE(after.find(line), after.npos) << c.name << ": " << line << " is lost from\n" << after;
    }
  }
  // A file that cannot be read at all is never replaced, and counts as checks switched off.
  std::filesystem::remove(defaultsFile());
  // A folder in place of the file cannot be read by any user, which taking away permissions would
  // not ensure.
  std::filesystem::create_directories(defaultsFile());
  testing::internal::CaptureStderr();
  // Here the answer is false and not nullopt, so that a file nobody can read leads neither to a
  // check nor to the question. Saving must leave it alone, which is why the setting is still false
  // afterwards.
  EXPECT_EQ(automaticChecks(), false);
  setAutomaticChecks(true);
  EXPECT_EQ(automaticChecks(), false);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("could not be read"), std::string::npos);
  EXPECT_TRUE(std::filesystem::is_directory(defaultsFile()));
  std::filesystem::remove(defaultsFile());
}

}  // namespace
}  // namespace tw::updates

namespace tw::updates {
namespace {

// Takes whole items, for feeds that need several of them or elements which feed() does not write.
// The sparkle prefix is declared here, and without it the items would not be well-formed.
std::string items(const std::string& xml) {
  return "<rss version='2.0' xmlns:sparkle='http://www.andymatuschak.org/xml-namespaces/sparkle'>"
         "<channel>" + xml + "</channel></rss>";
}

// Realistic appcasts, and what a player whose program is 0.1.1 (build 57 in the last rows) is told
// when they check.
TEST_F(UpdaterTest, TheFeedsVerdicts) {
  server.answers["/notes.html"] = test::ok("<h1>Spring</h1><p>Ramps <img src='https://evil.example/i.png'>");
  struct Case {
    // page is the item's own link if it has one. Rows without a link expect the address of the
    // release notes or of the enclosure meant for Linux. The enclosure 'u' is no web address, so
    // with nothing else to lead to the page stays empty.
    std::string name, build, xml, seen, notes, page;
  } cases[] = {
      {"build number and version", "",
       "<item><title>Spring</title><link>https://t.example/1.4.43</link><enclosure url='https://t.example/t.tgz' "
       "sparkle:version='1507' sparkle:shortVersionString='1.4.43'/></item>",
       "1.4.43 over 0.1.1: Spring", "", "https://t.example/1.4.43"},
      {"up to date", "",
       "<item><title>Now</title><enclosure url='u' sparkle:version='3' sparkle:shortVersionString='0.1.1'/></item>",
       "up to date 0.1.1", "", ""},
      {"older", "",
       "<item><title>Then</title><enclosure url='u' sparkle:version='2' sparkle:shortVersionString='0.1.0'/></item>",
       "up to date 0.1.1", "", ""},
      {"only the mac's is newer", "",
       "<item><title>Mac</title><enclosure url='https://t.example/m.dmg' sparkle:os='macos' sparkle:version='9.0'/></item>"
       "<item><title>Old</title><enclosure url='u' sparkle:version='0.1.0'/></item>",
       "up to date 0.1.1", "", ""},
      {"Linux enclosure among others, system version for the mac", "",
       "<item><title>Both</title><sparkle:minimumSystemVersion>13.0</sparkle:minimumSystemVersion>"
       "<enclosure url='https://t.example/w.exe' sparkle:os='windows' sparkle:version='0.2'/>"
       "<enclosure url='https://t.example/l.tgz' sparkle:os='linux' sparkle:version='0.2'/></item>",
       "0.2 over 0.1.1: Both", "", "https://t.example/l.tgz"},
      {"critical", "",
       "<item><title>Fix</title><sparkle:criticalUpdate/><enclosure url='u' sparkle:version='0.1.2'/></item>",
       "0.1.2 over 0.1.1: Fix (critical) (not skippable)", "", ""},
      {"critical only below a build we are past", "57",
       "<item><title>Fix</title><sparkle:criticalUpdate sparkle:version='50'/>"
       "<enclosure url='u' sparkle:version='60' sparkle:shortVersionString='0.1.2'/></item>",
       "0.1.2 over 0.1.1: Fix", "", ""},
      {"notes with script and a remote image", "",
       "<item><title>Notes</title><description><![CDATA[<p>New <b>ramps</b><script>alert(1)</script>"
       "<img src='https://evil.example/i.png'> <a href='https://t.example/more'>more</a></p>]]></description>"
       "<enclosure url='u' sparkle:version='0.2'/></item>",
       "0.2 over 0.1.1: Notes", "New <b>ramps</b> <a href=\"https://t.example/more\">more</a>", ""},
      {"notes behind a link", "",
       "<item><title>Linked</title><sparkle:releaseNotesLink>" + server.at("/notes.html") +
           "</sparkle:releaseNotesLink><enclosure url='u' sparkle:version='0.2'/></item>",
       "0.2 over 0.1.1: Linked", "<b><big>Spring</big></b>\n\nRamps", server.at("/notes.html")},
      {"build against build", "57",
       "<item><title>Rebuilt</title><enclosure url='u' sparkle:version='58' sparkle:shortVersionString='0.1.1'/></item>",
       "0.1.1 over 0.1.1: Rebuilt", "", ""},
  };
  // The rows fix what is compared with what. Without a build number of ours the short version
  // decides: sparkle:version 3 with 0.1.1 is up to date, although 3 is above 0.1.1. With build 57
  // the build decides: 58 is offered even though both sides are called 0.1.1. An update critical
  // only below build 50 is an ordinary one to build 57.
  delegate.location = server.at("/feed.xml");
  for (const auto& c : cases) {
    shown.offers.clear();
    server.answers["/feed.xml"] = test::ok(items(c.xml));
    auto controller = make(false, "", {}, "0.1.1", c.build);
    EXPECT_EQ(check(*controller), c.seen) << c.name;
    // Rows that end up to date make no offer, so there are no notes or page to look at. Clearing
    // offers above keeps an earlier row's offer from being taken for this one's.
    if (shown.offers.empty()) continue;
    EXPECT_EQ(shown.offers.back().notes, c.notes) << c.name;
    EXPECT_EQ(shown.offers.back().page, c.page) << c.name;
  }
}

// A skipped version is not offered again unasked, a newer one is, and asking shows it anyway.
TEST_F(UpdaterTest, ASkippedVersionComesBackOnlyWhenAskedFor) {
  // The setting is on and no check has been made, so starting the first controller checks at once.
  // The offer is answered with skip as it is shown, and that answer has to reach the store.
  setAutomaticChecks(true);
  delegate.location = server.at("/feed.xml");
  server.answers["/feed.xml"] = test::ok(feed("1.3", "Spring"));
  shown.choice = Choice::skip;
  auto first = make(true);
  ASSERT_TRUE(spin([&] { return !shown.seen.empty(); }, 10));
  ASSERT_TRUE(skipped());
  EXPECT_EQ(skipped()->version.text, "1.3");
  // Later offers are left unanswered, so that the rows below do not skip anything themselves.
  shown.choice.reset();
  struct Case {
    std::string version;
    bool asked;
    std::vector<std::string> seen;
  } cases[] = {
      {"1.3", false, {}},
      {"1.3", true, {"1.3 over 1.2: Spring"}},
      {"1.3.1", false, {"1.3.1 over 1.2: Spring"}},
  };
  for (const auto& c : cases) {
    shown.seen.clear();
    server.asked.clear();
    // Removes the time of the last check, so that the scheduled rows are due again. The skipped
    // version goes with it and must be set afterwards, not before.
    std::filesystem::remove(stateFile());
    setSkipped({*Version::parse("1.3"), std::nullopt});
    server.answers["/feed.xml"] = test::ok(feed(c.version, "Spring"));
    // A row that asks uses a controller that was not started. The check it asks for is then the
    // only one, and its offer cannot come from a schedule.
    auto controller = make(!c.asked);
    if (c.asked) controller->checkForUpdates(nullptr);
    ASSERT_TRUE(spin([&] { return !server.asked.empty(); }, 10));
    spin([&] { return !shown.seen.empty(); }, 0.5);
    EXPECT_EQ(shown.seen, c.seen) << c.version << (c.asked ? " asked" : "");
  }
}

// Nothing is checked at the first start; the second asks once, and the answer is the setting.
TEST_F(UpdaterTest, TheSecondStartAsksOnceWhetherToCheck) {
  server.answers["/feed.xml"] = test::ok(feed("1.3"));
  delegate.location = server.at("/feed.xml");
  for (bool yes : {true, false}) {
    SetUp();
    shown.seen.clear();
    server.asked.clear();
    shown.answer = yes;
    // The controller is dropped at once; what counts is the trace its start leaves. That trace
    // goes with the files SetUp removes, so the second round of the loop begins with a first start
    // again.
    make(true);
    spin([] { return false; }, 0.3);
    EXPECT_TRUE(shown.seen.empty());
    auto second = make(true);
    // After yes a check follows and the wait ends with its request. After no the half second has
    // to pass, to show that none is made.
    spin([&] { return !server.asked.empty(); }, yes ? 10 : 0.5);
    EXPECT_EQ(automaticChecks(), yes);
    EXPECT_EQ(second->updater().automaticallyChecks(), yes);
    spin([&] { return shown.seen.size() > 1; }, yes ? 10 : 0.3);
    auto expected = yes ? std::vector<std::string>{"ask", "1.3 over 1.2: Tiltwick"}
                        : std::vector<std::string>{"ask"};
    EXPECT_EQ(shown.seen, expected);
    // A third start finds the setting decided, whichever way it went, and must not ask again.
    auto third = make(true);
    spin([] { return false; }, 0.3);
    EXPECT_EQ(std::count(shown.seen.begin(), shown.seen.end(), "ask"), 1);
  }
  // Without a feed there is nothing to ask about.
  SetUp();
  shown.seen.clear();
  delegate.location.reset();
  // The second of these starts would ask if there were a feed, as in the loop above.
  make(true);
  make(true);
  spin([] { return false; }, 0.3);
  EXPECT_TRUE(shown.seen.empty());
}

TEST_F(UpdaterTest, WhatAScheduledCheckFoundWaitsUntilPlayStops) {
  setAutomaticChecks(true);
  server.answers["/feed.xml"] = test::ok(feed("1.3"));
  delegate.location = server.at("/feed.xml");
  // Set before the start, so that the result cannot slip through ahead of play.
  delegate.playing = true;
  auto controller = make(true);
  ASSERT_TRUE(spin([&] { return !server.asked.empty(); }, 10));
  spin([] { return false; }, 0.5);
  EXPECT_TRUE(shown.seen.empty());
  // What the player asks for is shown at once, in play or not.
  EXPECT_EQ(check(*controller), "1.3 over 1.2: Tiltwick");
  shown.seen.clear();
  // The checks above have just been recorded, so the time is put back by two days to make the next
  // start due.
  setLastCheck(now() - 2 * kDay);
  controller = make(true);
  // The first scheduled check and the one asked for made two requests; the third is this
  // controller's.
  ASSERT_TRUE(spin([&] { return server.asked.size() > 2; }, 10));
  spin([] { return false; }, 0.3);
  EXPECT_TRUE(shown.seen.empty());
  // Nothing tells the updater that this flag has changed. It has to ask the delegate again by
  // itself, and it gets five seconds to notice.
  delegate.playing = false;
  EXPECT_TRUE(spin([&] { return !shown.seen.empty(); }, 5));
  EXPECT_EQ(shown.seen, std::vector<std::string>{"1.3 over 1.2: Tiltwick"});
}

// With no feed the menu's check is off; were it asked anyway, it says why.
TEST_F(UpdaterTest, NoFeedCannotCheck) {
  // In the second row the delegate answers with an empty string, which overrides the built-in
  // feed, so there is nothing to check. Only nullopt lets the built-in one through, as in the
  // third.
  struct Case {
    std::optional<std::string> location;
    std::string builtIn;
    bool can;
  } cases[] = {
      {std::nullopt, "", false},
      {"", server.at("/feed.xml"), false},
      {std::nullopt, server.at("/feed.xml"), true},
      {server.at("/feed.xml"), "", true},
  };
  for (const auto& c : cases) {
    delegate.location = c.location;
    auto controller = make(false, c.builtIn);
    EXPECT_EQ(controller->updater().canCheck(), c.can);
    if (!c.can) {
      EXPECT_EQ(check(*controller), "No update feed is set, so there is nothing to check.");
    }
  }
}

}  // namespace
}  // namespace tw::updates

#include <nettle/eddsa.h>

#include <chrono>
#include <iostream>

namespace tw::updates {
namespace {

// GLib allocates the text, so it is copied and then released with g_free.
std::string base64(const std::string& bytes) {
  auto* text = g_base64_encode(reinterpret_cast<const guchar*>(bytes.data()), bytes.size());
  std::string out = text;
  g_free(text);
  return out;
}

// A publisher's key pair, and its signatures.
struct Publisher {
  // The secret is one byte repeated, so a seed gives the same key pair in each run and two seeds
  // give two publishers. pub has its full size beforehand because nettle writes the key into its
  // buffer.
  std::string secret, pub = std::string(ED25519_KEY_SIZE, 0);
  explicit Publisher(char seed = '\x07') : secret(ED25519_KEY_SIZE, seed) {
    ed25519_sha512_public_key(reinterpret_cast<uint8_t*>(pub.data()), reinterpret_cast<const uint8_t*>(secret.data()));
  }
  std::string key() const { return base64(pub); }
  // Signs the bytes themselves, not a digest made beforehand, and gives the result in base64, the
  // form the feed's edSignature attribute takes.
  std::string sign(const std::string& data) const {
    std::string sig(ED25519_SIGNATURE_SIZE, 0);
    ed25519_sha512_sign(reinterpret_cast<const uint8_t*>(pub.data()), reinterpret_cast<const uint8_t*>(secret.data()),
                        data.size(), reinterpret_cast<const uint8_t*>(data.data()), reinterpret_cast<uint8_t*>(sig.data()));
    return base64(sig);
  }
};

// "Download" fetches the served file, checks its length and signature, and saves it only when both
// are right; without a key the item's page is what the offer leads to.
TEST_F(UpdaterTest, SignedDownloadsAreSavedOnlyWhenTheSignatureIsThePublishers) {
  Publisher publisher, impostor('\x09');
  std::string body;
  // Rising numbers make the text differ from place to place, so a piece lost, doubled or written
  // out of order would show when the saved file is compared with it.
  for (int i = 0; body.size() < (3u << 20); ++i) body += std::to_string(i) + " ";
  server.answers["/tiltwick-2.0.tar.gz"] = test::ok(body);
  auto downloads = std::filesystem::path(g_get_home_dir()) / "Downloads";
  // The length and the signature are given by the row, so that a feed can be wrong about a file
  // that is served unchanged. The version is 1.3 while the file is called 2.0: the saved name
  // comes from the address, not from the version.
  auto item = [&](const std::string& signature, std::size_t length) {
    return items("<item><title>Signed</title><link>https://t.example/</link><enclosure url='" +
                 server.at("/tiltwick-2.0.tar.gz") + "' length='" + std::to_string(length) +
                 "' sparkle:version='1.3' sparkle:edSignature='" + signature + "'/></item>");
  };
  struct Case {
    std::string name, feed, key, seen;
    bool download;
    // A key in the user's defaults must carry no weight. One row is signed with the key named
    // there and is still refused, because another key is built in; the last row has no built-in
    // key, and no download is offered.
    std::string userKey = "";  // what the user's defaults say the key is
  } cases[] = {
      {"good", item(publisher.sign(body), body.size()), publisher.key(), "saved tiltwick-2.0.tar.gz", true},
      {"good again, beside the first", item(publisher.sign(body), body.size()), publisher.key(), "saved tiltwick-2.0 (2).tar.gz", true},
      {"signed over other bytes", item(publisher.sign(body + "x"), body.size()), publisher.key(),
       "The download is not signed by Tiltwick's publisher, so it was thrown away.", true},
      {"not a signature", item("bm90IGEgc2lnbmF0dXJl", body.size()), publisher.key(),
       "The download is not signed by Tiltwick's publisher, so it was thrown away.", true},
      {"shorter than it is", item(publisher.sign(body), body.size() - 10), publisher.key(),
       "The download at " + server.at("/tiltwick-2.0.tar.gz") + " is larger than " + std::to_string(body.size() - 10) + " bytes.", true},
      {"longer than it is", item(publisher.sign(body), body.size() + 10), publisher.key(),
       "The download has " + std::to_string(body.size()) + " bytes, not the " + std::to_string(body.size() + 10) +
           " the feed gives.", true},
      {"signed by the key the user's defaults name", item(impostor.sign(body), body.size()), publisher.key(),
       "The download is not signed by Tiltwick's publisher, so it was thrown away.", true, impostor.key()},
      {"no length given", item(publisher.sign(body), 0), publisher.key(), "1.3 over 1.2: Signed", false},
      {"longer than any update", item(publisher.sign(body), (512u << 20) + 1), publisher.key(), "1.3 over 1.2: Signed",
       false},
      {"no key built in, one in the user's defaults", item(impostor.sign(body), body.size()), "",
       "1.3 over 1.2: Signed", false, impostor.key()},
  };
  delegate.location = server.at("/feed.xml");
  shown.choice = Choice::get;
  for (const auto& c : cases) {
    server.answers["/feed.xml"] = test::ok(c.feed);
    // Written anew for each row, so that a key named by an earlier row does not stay behind.
    write(defaultsFile(), "[Defaults]\nUpdatePublicKey=" + c.userKey + "\n");
    shown.seen.clear();
    shown.got.clear();
    auto controller = make(false, "", {}, "1.2", "", c.key);
    auto start = std::chrono::steady_clock::now();
    controller->checkForUpdates(nullptr);
    // A download records three lines: the offer, "downloading" and the outcome. Where only the
    // page is offered, the first is all there is.
    ASSERT_TRUE(spin([&] { return shown.seen.size() >= (c.download ? 3u : 1u); }, 20))
        << c.name << ": " << (shown.seen.empty() ? "nothing" : shown.seen.back()) << ", " << shown.got.size() << " pieces";
    // The prompt answers get to these offers too. The short wait shows that the answer starts no
    // download when the offer has none to give.
    spin([] { return false; }, c.download ? 0 : 0.2);
    EXPECT_EQ(shown.seen.back(), c.seen) << c.name;
    EXPECT_EQ(shown.offers.back().download, c.download) << c.name;
    if (!c.download) {
      EXPECT_EQ(shown.offers.back().page, "https://t.example/") << c.name;  // "Open Web Page"
    }
    if (c.name == "good") {
      auto ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
      std::cout << "signed download: " << body.size() << " bytes, " << shown.got.size()
                << " progress reports, checked and saved in " << ms << " ms\n";
      EXPECT_EQ(read(downloads / "tiltwick-2.0.tar.gz"), body);
      EXPECT_EQ(shown.got.back(), body.size());
    }
  }
  // A directory entry has a path that is not empty, so this counts the files. Two rows succeed; a
  // third file would be a refused download, or a part of one, that was left in the folder.
  std::size_t saved = 0;
  for (const auto& e : std::filesystem::directory_iterator(downloads)) saved += !e.path().empty();
  EXPECT_EQ(saved, 2u);
}

// A download that stalls is given up; one the player cancels is never heard of again; and what
// arrives while a game is played is neither shown in progress nor reported until play stops.
TEST_F(UpdaterTest, DownloadsStallCancelAndWaitForPlay) {
  // Clears what other tests have saved, because the folder is expected to hold nothing further
  // down.
  std::filesystem::remove_all(std::filesystem::path(g_get_home_dir()) / "Downloads");
  Publisher publisher;
  const std::string body(100000, 'x');
  server.answers["/t.tgz"] = test::ok(body);
  // The gap of 1500 ms is longer than the stall limit of 1 second that start() sets. At 20 ms the
  // other one does not stall, and it lasts long enough to be cancelled.
  server.answers["/slow.tgz"] = test::trickling(1500);
  server.answers["/trickle.tgz"] = test::trickling(20);
  // Gives each path the length and the signature of body, though only /t.tgz serves it. The two
  // slow files need a believable feed for their downloads to begin at all.
  auto feedOf = [&](const std::string& path) {
    return items("<item><title>Signed</title><enclosure url='" + server.at(path) + "' length='" +
                 std::to_string(body.size()) + "' sparkle:version='1.3' sparkle:edSignature='" +
                 publisher.sign(body) + "'/></item>");
  };
  delegate.location = server.at("/feed.xml");
  shown.choice = Choice::get;
  auto start = [&](const std::string& path) {
    server.answers["/feed.xml"] = test::ok(feedOf(path));
    shown.seen.clear();
    shown.got.clear();
    auto controller = make(false, "", {}, "1.2", "", publisher.key(), 1);
    controller->checkForUpdates(nullptr);
    // Two lines are the offer and "downloading", so the download has begun when the controller is
    // handed back. The caller must keep it for as long as the download is to be followed.
    EXPECT_TRUE(spin([&] { return shown.seen.size() >= 2; }, 10));
    return controller;
  };

  auto stalled = start("/slow.tgz");
  ASSERT_TRUE(spin([&] { return shown.seen.size() >= 3; }, 10));
  EXPECT_EQ(shown.seen.back(), "The download at " + server.at("/slow.tgz") + " stalled: nothing arrived for 1 seconds.");
  EXPECT_TRUE(stalled->updater().canCheck());

  auto cancelled = start("/trickle.tgz");
  ASSERT_TRUE(spin([&] { return !shown.got.empty(); }, 10));
  // A download blocks checking just as a running check does, and cancelling lifts that at once,
  // before the main loop turns again.
  EXPECT_FALSE(cancelled->updater().canCheck());
  shown.cancel();
  EXPECT_TRUE(cancelled->updater().canCheck());
  // At a byte every 20 ms, the half second below would bring some 25 more if the download were
  // still running, so an unchanged count shows that it has ended.
  auto reports = shown.got.size();
  spin([] { return false; }, 0.5);
  EXPECT_EQ(shown.seen.back(), "downloading");
  EXPECT_EQ(shown.got.size(), reports);
  // Neither left a part of itself behind.
  std::error_code ec;
  // With the error code given, a folder that was not created makes an empty loop instead of an
  // exception.
  for (const auto& e : std::filesystem::directory_iterator(std::filesystem::path(g_get_home_dir()) / "Downloads", ec))
    ADD_FAILURE() << "left behind: " << e.path();

  // Runs inside downloading(), so play has begun before any progress can be reported.
  shown.onDownloading = [&] { delegate.playing = true; };  // back to the game at once
  auto played = start("/t.tgz");
  // A second is ample for 100,000 bytes over loopback. The file should be there by then, with
  // neither progress nor outcome shown.
  spin([] { return false; }, 1);
  EXPECT_TRUE(shown.got.empty());
  EXPECT_EQ(shown.seen.back(), "downloading");
  delegate.playing = false;
  ASSERT_TRUE(spin([&] { return shown.seen.back() != "downloading"; }, 10));
  EXPECT_EQ(shown.seen.back().rfind("saved t", 0), 0u) << shown.seen.back();
}

// Beta items reach only players who chose the beta channel; an informational item leads to its
// page, never to a download.
TEST_F(UpdaterTest, ChannelsAndInformationalItems) {
  Publisher publisher;
  // Both items carry a length and a signature, so that alone would allow a download. The signature
  // covers other bytes than the file's, which does not matter: no choice is set, so nothing is
  // fetched.
  auto xml = items(
      "<item><title>Beta</title><sparkle:channel>beta</sparkle:channel><link>https://t.example/b</link>"
      "<enclosure url='https://t.example/b.tgz' length='10' sparkle:version='3.0' sparkle:edSignature='" +
      publisher.sign("x") + "'/></item>"
      "<item><title>Stable</title><sparkle:informationalUpdate/><link>https://t.example/s</link>"
      "<enclosure url='https://t.example/s.tgz' length='10' sparkle:version='2.0' sparkle:edSignature='" +
      publisher.sign("x") + "'/></item>");
  server.answers["/feed.xml"] = test::ok(xml);
  delegate.location = server.at("/feed.xml");
  struct Case {
    std::string defaults, seen;
    bool download;
  } cases[] = {
      {"", "2.0 over 1.2: Stable", false},
      {"[Defaults]\nUpdateChannels=beta;\n", "3.0 over 1.2: Beta", true},
  };
  for (const auto& c : cases) {
    // Empty text leaves a file without channels, and the beta item is then passed over although it
    // comes first and has the higher version. The stable one is offered without a download, since
    // it is marked informational.
    write(defaultsFile(), c.defaults);
    auto controller = make(false, "", {}, "1.2", "", publisher.key());
    EXPECT_EQ(check(*controller), c.seen) << c.defaults;
    ASSERT_FALSE(shown.offers.empty());
    EXPECT_EQ(shown.offers.back().download, c.download) << c.defaults;
    EXPECT_FALSE(shown.offers.back().page.empty());
  }
}

// The name is the last part of the path, decoded and without the query. A slash that appears
// through decoding also divides, so "..%2F..%2Fevil" becomes "evil" and cannot lead out of the
// folder. Control characters are dropped, which turns "t%0A%09%1Bb%7F.tgz" into "tb.tgz". A fixed
// name stands in when nothing is left, when the name begins with a dot, when it holds an encoded
// NUL, and when the text is no address.
TEST(Download, FileNamesAreSafe) {
  struct Case {
    const char *location, *name;
  } cases[] = {
      {"https://t.example/a/tiltwick_1.4_amd64.deb", "tiltwick_1.4_amd64.deb"},
      {"https://t.example/a/t%20b.tgz?x=1", "t b.tgz"},
      {"https://t.example/a/..%2F..%2Fevil", "evil"},
      {"https://t.example/a/.hidden", "Tiltwick update"},
      {"https://t.example/", "Tiltwick update"},
      {"https://t.example/a/x%00y", "Tiltwick update"},
      {"https://t.example/a/t%0A%09%1Bb%7F.tgz", "tb.tgz"},
      {"https://t.example/a/%0A", "Tiltwick update"},
      {"not a location", "Tiltwick update"},
  };
  for (const auto& c : cases) EXPECT_EQ(fileName(c.location), c.name) << c.location;
}

}  // namespace
}  // namespace tw::updates
