#include <gtest/gtest.h>

#include "fakes/disk.h"
#include "fakes/platform.h"

namespace tw {
namespace {

using fake::slurp;

struct SelfTest : ::testing::Test {
  fake::Platform p;
  std::filesystem::path out = p.temp.path / "out";
  std::filesystem::path script = p.temp.path / "s.js";
  std::unique_ptr<App> app;

  void SetUp() override { std::filesystem::create_directories(out); }

  // Launches, lets the page become ready and returns the script body the page was asked to run.
  std::string start() {
    app = p.launched({"--selftest", script.string(), out.string()});
    app->finished();
    p.web().finish(Value(true));
    EXPECT_EQ(p.web().calls.size(), 1u);
    return p.web().calls.front().body;
  }
};

TEST_F(SelfTest, OutcomesAreWrittenAsTextThenTheProcessExits) {
  struct Case {
    Result<Value> outcome;
    std::string file;
  } cases[] = {
      {Value("ok"), "ok\n"},
      {Value(""), "\n"},
      {Value("two\nlines"), "two\nlines\n"},
      {Value(42), "42\n"},
      {Value(true), "true\n"},
      {Value(nullptr), "null\n"},
      {Value({{"a", Value::array({1, "é"})}}), "{\"a\":[1,\"é\"]}\n"},
      {Failure("TypeError: x is not a function"), "FAILED TypeError: x is not a function\n"},
  };
  std::ofstream(script) << "return 'ok'";
  for (auto& c : cases) {
    p.shell.exited.reset();
    EXPECT_EQ(start(), "return 'ok'");
    p.web().finish(c.outcome);
    EXPECT_EQ(slurp(out / "result.txt"), c.file);
    EXPECT_EQ(p.shell.exited, 0);
  }
}

TEST_F(SelfTest, UnreadableScriptRunsTheFallback) {
  EXPECT_EQ(start(), "return 'no script'");  // missing
  std::ofstream(script, std::ios::binary) << "return '\xff\xfe'";
  EXPECT_EQ(start(), "return 'no script'");  // not UTF-8
}

TEST_F(SelfTest, EarlierResultIsReplacedWhole) {
  std::ofstream(out / "result.txt") << "a much longer earlier result\n";
  start();
  p.web().finish(Value("ok"));
  EXPECT_EQ(slurp(out / "result.txt"), "ok\n");
}

// A result that cannot be written must not pass for a run that went well.
TEST_F(SelfTest, LostResultIsLoggedAndExitsNonZero) {
  for (bool missing : {true, false}) {
    p.shell.exited.reset();
    p.shell.lines.clear();
    std::filesystem::remove_all(out);
    if (!missing) std::ofstream(out) << "a file where the folder should be";
    start();
    p.web().finish(Value("ok"));
    EXPECT_EQ(p.shell.exited, 1) << missing;
    ASSERT_EQ(p.shell.lines.size(), 1u) << missing;
    EXPECT_TRUE(p.shell.lines[0].starts_with("Tiltwick: ")) << p.shell.lines[0];
  }
}

}  // namespace
}  // namespace tw
