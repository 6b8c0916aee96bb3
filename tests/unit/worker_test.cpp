#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <memory>
#include <thread>
#include <vector>

#include "platform/worker.h"

namespace tw {
namespace {

TEST(Worker, RunsTasksInOrderOnItsOwnThread) {
  std::vector<int> ran;
  std::promise<std::thread::id> where;
  std::promise<void> done;
  {
    Worker worker("rumble");
    worker.post([&] { where.set_value(std::this_thread::get_id()); });
    for (int i = 0; i < 100; ++i) worker.post([&ran, i] { ran.push_back(i); });
    worker.post([&] { done.set_value(); });
    done.get_future().wait();
  }
  EXPECT_NE(where.get_future().get(), std::this_thread::get_id());
  ASSERT_EQ(ran.size(), 100u);
  for (int i = 0; i < 100; ++i) EXPECT_EQ(ran[i], i);
}

// Nothing outside the worker shows when its destructor has marked it stopping, so the task in
// the way is let go a while after the destructor has been entered; were it let go before, the
// queued tasks would run and the test would fail, never pass wrongly.
TEST(Worker, DroppingItWithWorkQueuedReturnsWithoutRunningThatWork) {
  std::promise<void> entered;
  std::atomic<int> ran = 0;
  auto token = std::make_shared<int>();
  auto worker = std::make_unique<Worker>("rumble");
  worker->post([&, start = entered.get_future()]() mutable {
    start.wait();
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
  });
  for (int i = 0; i < 10; ++i) worker->post([&ran, token] { ++ran; });
  entered.set_value();
  worker.reset();
  EXPECT_EQ(ran, 0);
  EXPECT_EQ(token.use_count(), 1);  // the dropped tasks were destroyed
}

}  // namespace
}  // namespace tw
