#include <gtest/gtest.h>

#include "fakes/disk.h"
#include "fakes/platform.h"

namespace tw {
namespace {

// A table is read whole when it is UTF-8 (NUL included) and refused otherwise, wherever in the
// text the first foreign byte sits: the check skips runs of plain ASCII a block and a word at a time.
TEST(Files, ReadAcceptsOnlyUtf8) {
  const std::string run(75, 'a');  // two 32-byte blocks and more, a whole number of neither them nor words
  struct Case {
    std::string text;
    bool valid;
  };
  const Case cases[] = {
      {"", true},
      {run, true},
      {run + std::string(1, '\0') + run, true},
      {run + "ä中🎱" + run + "é", true},
      {"é" + run, true},
      {run + "\xff" + run, false},
      {run + "\xc3", false},            // cut short at the end
      {run + "\xc3" + "a" + run, false},  // a lead byte without its continuation
      {run + "\x80" + run, false},      // a continuation without its lead
      {run + "\xc0\xaf", false},        // an overlong slash
      {run + "\xed\xa0\x80", false},    // an encoded surrogate
      {std::string(64, 'x') + "\xf4\x90\x80\x80", false},  // beyond U+10FFFF
  };
  fake::Platform p;
  auto file = p.temp.path / "t.pinball";
  for (const auto& c : cases) {
    fake::spit(file, c.text);
    auto got = p.files.read(file);
    EXPECT_EQ(got.has_value(), c.valid) << ::testing::PrintToString(c.text);
    if (got) {
      EXPECT_EQ(*got, c.text);
    }
  }
}

}  // namespace
}  // namespace tw
