/*
 * Posts three rumble messages at once, two with missing or odd fields, and expects one none for
 * each, numbered to show that they settled in order.
 */
#include <gtest/gtest.h>

#include "e2e/run.h"

namespace tw::e2e {
namespace {

TEST(Rumble, EveryRequestIsAnsweredOnceAndInOrder) {
  Sandbox s;
  s.page("index.html", readyPage());
  auto o = s.selftest(R"(
    const said = [];
    await Promise.all([{op: 'rumble', left: 1, right: 0.5, ms: 120}, {op: 'rumble'},
                       {op: 'rumble', left: 'x', ms: NaN}].map((b, i) => post(b).then(v => said.push(i + v))));
    return said.join(' ');
  )");
  EXPECT_EQ(o.result, "0none 1none 2none\n");
  EXPECT_TRUE(o.lines.empty());
}

}  // namespace
}  // namespace tw::e2e
