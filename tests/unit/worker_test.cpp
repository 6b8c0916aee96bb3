#include <gtest/gtest.h>

#include <future>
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

TEST(Worker, DroppingItWithWorkQueuedReturns) {
  auto blocker = std::make_shared<std::promise<void>>();
  Worker worker("rumble");
  worker.post([f = blocker->get_future().share()] { f.wait(); });
  for (int i = 0; i < 10; ++i) worker.post([] {});
  blocker->set_value();
}

}  // namespace
}  // namespace tw
