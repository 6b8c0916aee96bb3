/*
 * Checks how the application uses the update framework, with fakes standing in for the framework,
 * the toolkit and the defaults. The tests launch the app through a fake::Platform, then set flags
 * on the fakes or read what they recorded. p.framework.last points to the controller made at
 * launch and stays null when none is made, so a test that launches with --selftest must not go
 * through it.
 */
#include <gtest/gtest.h>

#include "fakes/platform.h"

namespace tw {
namespace {

// Records each setState call, so that a row set to off, {false}, differs from one that was not
// touched, {}.
struct Item : MenuItem {
  std::optional<Action> what;
  std::vector<bool> states;
  explicit Item(std::optional<Action> a) : what(a) {}
  std::optional<Action> action() const override { return what; }
  void setState(bool on) override { states.push_back(on); }
};

TEST(Updates, StartupCreatesTheStartedControllerAfterTheLoadAndBeforeShowing) {
  fake::Platform p;
  size_t loadsSeen = 0;
  bool shownBefore = true;
  // The hook must be in place before launched(), which calls it as the controller is made. The
  // starting values of the two locals make the test fail if it is not called.
  p.framework.creating = [&] {
    loadsSeen = p.web().loads.size();
    shownBefore = !p.toolkit.last->presented.empty();
  };
  auto app = p.launched();
  ASSERT_TRUE(app->updates);
  EXPECT_EQ(app->updates.get(), p.framework.last);
  EXPECT_TRUE(p.framework.last->started);
  EXPECT_EQ(p.framework.last->delegate, app.get());
  EXPECT_EQ(loadsSeen, 1u);
  EXPECT_FALSE(shownBefore);
  EXPECT_EQ(p.toolkit.last->presented.size(), 1u);
}

TEST(Updates, SelfTestModeHasNoControllerAndTheActionsDoNothing) {
  fake::Platform p;
  auto app = p.launched({"--selftest", "a.js", "out"});
  EXPECT_FALSE(app->updates);
  EXPECT_EQ(p.framework.last, nullptr);
  Item item(Action::checkForUpdates);
  app->checkForUpdates(&item);
  app->toggleAutoUpdates(&item);
}

TEST(Updates, ValidateMenuItemFollowsTheControllerAndItsUpdater) {
  struct Case {
    bool controller, automatic, idle;
    std::optional<Action> action;
    bool enabled;
    std::vector<bool> states;
    bool feed = true;
  } cases[] = {
      {true, true, true, Action::toggleAutoUpdates, true, {true}},
      {true, false, true, Action::toggleAutoUpdates, true, {false}},
      {true, true, false, Action::toggleAutoUpdates, true, {true}},
      {false, true, true, Action::toggleAutoUpdates, false, {false}},
      {true, true, true, Action::toggleAutoUpdates, false, {true}, false},
      {true, true, true, Action::checkForUpdates, false, {}, false},
      {true, true, true, Action::checkForUpdates, true, {}},
      {true, true, false, Action::checkForUpdates, false, {}},
      {false, true, true, Action::checkForUpdates, false, {}},
      {true, true, false, Action::about, true, {}},
      {false, true, true, Action::terminate, true, {}},
      {false, true, true, std::nullopt, true, {}},
  };
  for (const auto& c : cases) {
    fake::Platform p;
    auto app = p.launched(c.controller ? std::vector<std::string>{}
                                       : std::vector<std::string>{"--selftest", "a", "b"});
    // Without a controller framework.last is null. The automatic and idle columns of such rows are
    // therefore not applied: {false, true, true, toggleAutoUpdates} still expects the state
    // {false}.
    if (c.controller) {
      p.framework.last->automatic = c.automatic;
      p.framework.last->idle = c.idle;
      p.framework.last->feed = c.feed;
    }
    Item item(c.action);
    EXPECT_EQ(app->validateMenuItem(item), c.enabled) << &c - cases;
    EXPECT_EQ(item.states, c.states) << &c - cases;
  }
}

TEST(Updates, ChoosingTheRowsReachesTheController) {
  fake::Platform p;
  auto app = p.launched();
  auto& controller = *p.framework.last;
  Item check(Action::checkForUpdates), toggle(Action::toggleAutoUpdates);
  app->checkForUpdates(&check);
  app->checkForUpdates(nullptr);
  EXPECT_EQ(controller.checks, (std::vector<MenuItem*>{&check, nullptr}));

  app->toggleAutoUpdates(&toggle);
  EXPECT_FALSE(controller.automatic);
  // Validating after each toggle records the setting of that moment: off after the first, on after
  // the second, hence {false, true}.
  app->validateMenuItem(toggle);
  app->toggleAutoUpdates(nullptr);
  EXPECT_TRUE(controller.automatic);
  app->validateMenuItem(toggle);
  EXPECT_EQ(toggle.states, (std::vector<bool>{false, true}));
}

TEST(Updates, FeedLocationIsTheOverrideUnchangedAndReadAfresh) {
  fake::Platform p;
  auto app = p.launched();
  auto& updater = p.framework.last->updater();
  EXPECT_EQ(app->feedLocation(updater), std::nullopt);
  // An empty override comes back as an empty string, not as nullopt, and text that is no address
  // is not refused. One launch serves the whole loop, so a value kept from an earlier call would
  // show.
  for (std::string text : {"http://127.0.0.1:8080/feed.xml", " not a url ", ""}) {
    p.defaults.values["UpdateFeedOverride"] = text;
    EXPECT_EQ(app->feedLocation(updater), text);
  }
  p.defaults.values.erase("UpdateFeedOverride");
  EXPECT_EQ(app->feedLocation(updater), std::nullopt);
}

TEST(Updates, BusyWhileThePageSaysItPlays) {
  fake::Platform p;
  auto app = p.launched();
  auto& updater = p.framework.last->updater();
  EXPECT_FALSE(app->busy(updater));
  app->playing = true;
  EXPECT_TRUE(app->busy(updater));
}

}  // namespace
}  // namespace tw
