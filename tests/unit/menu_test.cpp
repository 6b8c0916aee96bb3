/*
 * Drives a launched app on a fake platform and checks that each menu command lands in the fake
 * object that should receive it. Commands go in by a key press on the fake menu bar, by a row
 * title, or by a direct call of perform. The effects are read back as counters and flags, so a
 * test launches first and then looks at the window, web view or update framework. The last test
 * sends page messages instead, and follows the key list into the menu bar.
 */
#include <gtest/gtest.h>

#include <functional>

#include "fakes/message.h"
#include "fakes/platform.h"

namespace tw {
namespace {

using enum Action;
constexpr unsigned cmd = modifier::command, shift = modifier::shift, ctrl = modifier::control;

TEST(Menus, EachKeyEquivalentReachesItsAction) {
  using Check = std::function<bool(fake::Platform&)>;
  // The whole list is compared, so a key that edits twice, or sends a second edit as well, fails
  // too.
  auto edited = [](Edit e) { return Check([e](fake::Platform& p) { return p.web().edits == std::vector{e}; }); };
  struct Case {
    std::string key;
    unsigned mask;
    Check happened;
  } cases[] = {
      {"q", cmd, [](fake::Platform& p) { return p.shell.terminations == 1; }},
      {"h", cmd, [](fake::Platform& p) { return p.toolkit.last->minimized == 1; }},
      {"m", cmd, [](fake::Platform& p) { return p.toolkit.last->minimized == 1; }},
      {"w", cmd, [](fake::Platform& p) { return p.toolkit.last->closed == 1; }},
      {"f", cmd | ctrl, [](fake::Platform& p) { return p.toolkit.last->fullScreen; }},
      {"z", cmd, edited(Edit::undo)},
      {"z", cmd | shift, edited(Edit::redo)},
      {"x", cmd, edited(Edit::cut)},
      {"c", cmd, edited(Edit::copy)},
      {"v", cmd, edited(Edit::paste)},
      {"a", cmd, edited(Edit::selectAll)},
  };
  // A new platform for each row starts the counters at zero. On a shared one "m" would find
  // minimized at 2, because "h" raises the same counter.
  for (const auto& c : cases) {
    fake::Platform p;
    auto app = p.launched();
    EXPECT_TRUE(p.menuBar.press(c.key, c.mask)) << c.key << " " << c.mask;
    EXPECT_TRUE(c.happened(p)) << c.key << " " << c.mask;
  }
  fake::Platform p;
  auto app = p.launched();
  EXPECT_FALSE(p.menuBar.press("f", cmd));  // full screen wants control too
  EXPECT_FALSE(p.menuBar.press("q", 0));
  EXPECT_EQ(p.shell.terminations, 0);
}

// Carries one action into validateMenuItem. The state setter can stay empty because the test reads
// nothing but the returned verdict.
struct Item : MenuItem {
  Action what;
  explicit Item(Action a) : what(a) {}
  std::optional<Action> action() const override { return what; }
  void setState(bool) override {}
};

// A running check disables the manual row alone, while self-test mode disables the automatic row
// as well.
TEST(Menus, ValidationDisablesTheUpdateRowsThatCannotWorkAndNothingElse) {
  using Titles = std::vector<std::string>;
  struct Case {
    bool testing, checking;
    Titles disabled;
  } cases[] = {
      {false, false, {}},
      {false, true, {"Check for Updates\u2026"}},
      {true, false, {"Check for Updates\u2026", "Check for Updates Automatically"}},
  };
  for (const auto& c : cases) {
    fake::Platform p;
    auto app = p.launched(c.testing ? std::vector<std::string>{"--selftest", "s.js", "out"}
                                    : std::vector<std::string>{});
    if (c.checking) p.framework.last->idle = false;
    Titles disabled;
    // Titles are gathered in menu order, so the expected lists keep that order. Rows without an
    // action are skipped: the about fallback just lets Item be built, and row.action is tested
    // before the app is asked.
    for (const auto& menu : p.menuBar.menus)
      for (const auto& row : menu.rows)
        if (Item item(row.action.value_or(Action::about)); row.action && !app->validateMenuItem(item))
          disabled.push_back(row.title);
    EXPECT_EQ(disabled, c.disabled) << c.testing << c.checking;
  }
}

TEST(Menus, InstalledFirstAlsoInSelfTestModeAndWhenStartUpStops) {
  fake::Platform p;
  // Without the page's index.html start-up stops early, yet the count below is still 1, so the
  // menus go in before that point.
  std::filesystem::remove(p.resources() / "web" / "index.html");
  auto stopped = p.launched();
  EXPECT_EQ(p.menuBar.installs, 1);
  fake::Platform q;
  auto testing = q.launched({"--selftest", "s.js", "out"});
  EXPECT_EQ(q.menuBar.installs, 1);
}

TEST(Menus, EachActionReachesTheObjectThatHandlesIt) {
  fake::Platform p;
  auto app = p.launched();
  auto& window = *p.toolkit.last;
  auto& web = p.web();
  auto& bar = p.menuBar;

  bar.choose("About Tiltwick");
  EXPECT_EQ(bar.abouts, 1);
  bar.choose("Hide Tiltwick");
  bar.choose("Minimize");
  // Hide and Minimize both end in the window's minimize counter, hence 2.
  EXPECT_EQ(window.minimized, 2);
  bar.choose("Close");
  EXPECT_EQ(window.closed, 1);
  bar.choose("Full Screen");
  EXPECT_TRUE(window.fullScreen);
  bar.choose("Full Screen");
  EXPECT_FALSE(window.fullScreen);
  for (auto title : {"Undo", "Redo", "Cut", "Copy", "Paste", "Select All"}) bar.choose(title);
  EXPECT_EQ(web.edits, (std::vector<Edit>{Edit::undo, Edit::redo, Edit::cut, Edit::copy,
                                          Edit::paste, Edit::selectAll}));
  bar.choose("Check for Updates\xE2\x80\xA6");
  bar.choose("Check for Updates Automatically");
  // Still one check after both rows: switching the automatic setting starts none of its own.
  EXPECT_EQ(p.framework.last->checks.size(), 1u);
  EXPECT_FALSE(p.framework.last->automatic);
  EXPECT_EQ(p.shell.terminations, 0);
  bar.choose("Quit Tiltwick");
  EXPECT_EQ(p.shell.terminations, 1);
}

TEST(Menus, ActionsWithoutTheirObjectDoNothing) {
  fake::Platform p;
  std::filesystem::remove(p.resources() / "web" / "index.html");
  auto app = p.launched();  // stops before the window exists
  for (auto action : {undo, paste, hide, miniaturize, close, toggleFullScreen}) app->perform(action);
  EXPECT_FALSE(app->window);
}

// The page's keys go to the shortcuts window as they come, and only a well-formed list does.
TEST(Menus, ThePagesKeysReachTheShortcutsWindowAndItsLanguageTheMenus) {
  fake::Platform p;
  auto app = p.launched();
  p.menuBar.shownIn = "de";
  // Starting from a failure tells a reply that never came apart from a correct one.
  Result<Value> language = Failure("unanswered");
  app->message(fake::Message(Value{{"op", "language"}}), Reply([&](Result<Value> r) { language = std::move(r); }));
  EXPECT_EQ(language, Value("de"));

  // The body is taken by value so that "op" can be added. The result is returned straight after
  // message, so the reply has to arrive during that call.
  auto keys = [&](Value body) {
    Result<Value> got = Failure("unanswered");
    body["op"] = "keys";
    app->message(fake::Message(body), Reply([&](Result<Value> r) { got = std::move(r); }));
    return got;
  };
  EXPECT_EQ(keys({{"json", R"([["Linker Flipper", "Shift_L z"], ["Pause", "p"]])"}}), Value(true));
  EXPECT_EQ(p.menuBar.gameKeys, (std::vector<KeyRow>{{"Linker Flipper", "Shift_L z"}, {"Pause", "p"}}));
  // Builds 65 valid pairs, with a comma before each but the first, so the number of rows is the
  // sole reason to refuse it.
  const std::string tooMany = "[" + [] {
    std::string rows;
    for (int i = 0; i < 65; ++i) rows += std::string(i ? "," : "") + R"(["a","b"])";
    return rows;
  }() + "]";
  // The first six fail on shape: no entry, a number, broken JSON, an object, a single-element row,
  // a number as key. The last two are well formed but too big, with a 201-character name and 65
  // rows.
  for (Value bad : {Value::object(), Value{{"json", 7}}, Value{{"json", "not json"}}, Value{{"json", R"({"a":1})"}},
                    Value{{"json", R"([["only one"]])"}}, Value{{"json", R"([["a", 7]])"}},
                    Value{{"json", "[[\"" + std::string(201, 'x') + "\", \"z\"]]"}}, Value{{"json", tooMany}}}) {
    EXPECT_EQ(keys(bad), Failure("bad keys")) << bad.dump();
    EXPECT_EQ(p.menuBar.gameKeys.size(), 2u) << "a bad list leaves the last good one";
  }
  // An empty list is valid and clears the rows, unlike a refused one.
  EXPECT_EQ(keys({{"json", "[]"}}), Value(true));
  EXPECT_TRUE(p.menuBar.gameKeys.empty());
}

}  // namespace
}  // namespace tw
