#include "updater/updater.h"

#include <glib.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/glib/queue.h"
#include "platform/glib/state.h"
#include "updater/schedule.h"
#include "updater/server.h"
#include "updater/store.h"

namespace tw::updates {
namespace {

using test::Server;
using test::spin;

std::string feed(const std::string& version, const std::string& title = "Tiltwick") {
  return "<rss version='2.0' xmlns:sparkle='http://www.andymatuschak.org/xml-namespaces/"
         "sparkle'><channel><item><title>" +
         title + "</title><link>https://tiltwick.example/</link><enclosure url='https://"
         "tiltwick.example/t.tar.gz' sparkle:version='" +
         version + "'/></item></channel></rss>";
}

std::filesystem::path defaultsFile() { return glib::defaultsPath(); }
std::filesystem::path stateFile() {
  return std::filesystem::path(g_get_user_state_dir()) / "Tiltwick" / "state.ini";
}

void write(const std::filesystem::path& file, const std::string& text) {
  std::filesystem::create_directories(file.parent_path());
  std::ofstream(file) << text;
}

std::string read(const std::filesystem::path& file) {
  std::stringstream s;
  s << std::ifstream(file).rdbuf();
  return s.str();
}

std::int64_t now() { return g_get_real_time() / G_USEC_PER_SEC; }

struct Shown : Prompt {
  std::vector<std::string> seen;
  void upToDate(const std::string& ours) override { seen.push_back("up to date " + ours); }
  void available(const Item& item, const std::string& ours) override {
    seen.push_back(item.version.text + " over " + ours + ": " + item.title);
  }
  void failed(const std::string& message) override { seen.push_back(message); }
};

struct Feed : UpdaterDelegate {
  std::optional<std::string> location;
  int asked = 0;
  std::optional<std::string> feedLocation(Updater&) override {
    ++asked;
    return location;
  }
};

class UpdaterTest : public testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::remove(defaultsFile());
    std::filesystem::remove(stateFile());
  }

  // A controller with our version 1.2 whose delegate answers the server's "/feed.xml".
  std::unique_ptr<UpdateController> make(bool start, std::string builtIn = "", Limits limits = {}) {
    framework = std::make_unique<Framework>(Options{"1.2", builtIn, limits}, shown, queue);
    return framework->controller(start, delegate);
  }

  // Runs an interactive check to its end and answers what it showed.
  std::string check(UpdateController& c) {
    auto before = shown.seen.size();
    c.checkForUpdates(nullptr);
    EXPECT_TRUE(spin([&] { return shown.seen.size() > before; }, 10));
    return shown.seen.size() > before ? shown.seen.back() : "";
  }

  glib::MainQueue queue;
  Server server;
  Shown shown;
  Feed delegate;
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
    if (c.last) setLastCheck(*c.last);
    server.asked.clear();
    shown.seen.clear();
    server.answers["/feed.xml"] = test::ok(c.body);
    delegate.location = server.at("/feed.xml");
    auto controller = make(true);
    EXPECT_TRUE(spin([&] { return !server.asked.empty(); }, 10));
    spin([&] { return !shown.seen.empty(); }, 0.5);
    EXPECT_EQ(server.asked, std::vector<std::string>{"/feed.xml"}) << c.body;
    EXPECT_EQ(shown.seen, c.seen) << c.body;
    EXPECT_NEAR(double(lastCheck().value_or(0)), double(now()), 5);
  }
}

// A feed past its size is refused without being held whole, one just below it is read as its
// pieces arrive, and a server that sends a byte now and then cannot hold a check up past its time.
TEST_F(UpdaterTest, ChecksAreBoundInSizeAndTime) {
  auto padded = [](std::size_t by) {
    auto xml = feed("9.0");
    return xml.insert(xml.find("<item>"), std::string(by, ' '));
  };
  server.answers["/big.xml"] = test::ok(padded(3 << 20));
  server.answers["/large.xml"] = test::ok(padded((2 << 20) - 1000));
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
    auto controller = make(false, "", Limits{std::size_t(2) << 20, 1});
    EXPECT_EQ(check(*controller), c.seen);
  }
}

TEST_F(UpdaterTest, NoAutomaticCheckWhenRecentSwitchedOffOrNotStarted) {
  server.answers["/feed.xml"] = test::ok(feed("9.0"));
  delegate.location = server.at("/feed.xml");
  setLastCheck(now() - kDay + 600);
  auto recent = make(true);
  SetUp();
  setAutomaticChecks(false);
  auto off = make(true);
  SetUp();
  auto unstarted = make(false);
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
  EXPECT_EQ(delegate.asked, 3);
}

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
      {std::nullopt, "", "No update feed is set, so there is nothing to check."},
      {"", server.at("/feed.xml"), "No update feed is set, so there is nothing to check."},
      {"feed.xml", "", "The update feed location \"feed.xml\" is not a web address."},
  };
  for (const auto& c : cases) {
    delegate.location = c.location;
    auto controller = make(false, c.builtIn);
    EXPECT_EQ(check(*controller), c.seen);
  }
  std::string nowhere;
  {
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
  auto controller = make(false, server.at("/feed.xml"));
  EXPECT_EQ(check(*controller), "2.0 over 1.2: Tiltwick");
}

TEST_F(UpdaterTest, PlainHttpAwayFromThisComputerIsNeverFetched) {
  auto outside = test::outsideAddress();
  if (outside.empty()) GTEST_SKIP() << "no address other than loopback";
  Server open(true);
  open.answers["/feed.xml"] = test::ok(feed("9.0"));
  auto away = "http://" + outside + ":" + std::to_string(open.port()) + "/feed.xml";
  open.answers["/hop"] = test::moved(away);
  auto local = "http://127.0.0.1:" + std::to_string(open.port());
  auto refused = [](const std::string& at) {
    return "The update feed at " + at +
           " was not fetched: feeds are fetched only over https, or over http from this "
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
    spin([] { return false; }, 0.2);
    EXPECT_EQ(open.asked, c.asked) << c.location;
  }
}

TEST_F(UpdaterTest, TheSettingKeepsTheRestOfTheDefaults) {
  auto text = "# mine\n[Defaults]\nUpdateFeedOverride=http://127.0.0.1:1/f.xml\n";
  write(defaultsFile(), text);
  EXPECT_TRUE(automaticChecks());
  setAutomaticChecks(false);
  EXPECT_FALSE(automaticChecks());
  auto after = read(defaultsFile());
  EXPECT_NE(after.find("# mine"), std::string::npos) << after;
  EXPECT_NE(after.find("UpdateFeedOverride=http://127.0.0.1:1/f.xml"), std::string::npos);
  EXPECT_NE(after.find("CheckForUpdatesAutomatically=false"), std::string::npos);

  write(defaultsFile(), "this is not a key file");
  setAutomaticChecks(false);
  EXPECT_EQ(read(defaultsFile()), "this is not a key file");
  EXPECT_TRUE(automaticChecks());
}

}  // namespace
}  // namespace tw::updates
