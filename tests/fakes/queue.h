#pragma once
// A main queue and a serial queue that the test drains by hand.

#include <algorithm>
#include <deque>

#include "platform/queue.h"

namespace tw::fake {

// Keeps a clock of its own: a delayed task falls due that many seconds after it was queued, and
// tasks run in the order they fall due, those due together in the order queued.
struct Queue : tw::Queue {
  struct Item {
    double delay;  // as asked
    double due;
    Ticket ticket;
    Task task;
  };
  std::deque<Item> items;  // in the order they run
  double now = 0;          // the clock, moved on to each task as it runs
  Ticket last = 0;

  void post(Task task) override { add(0, std::move(task)); }
  Ticket after(double seconds, Task task) override { return add(seconds, std::move(task)); }
  void cancel(Ticket ticket) override {
    std::erase_if(items, [&](const Item& item) { return item.ticket == ticket; });
  }
  void whenIdle(double seconds, Task task) override { add(seconds, std::move(task)); }

  // Runs everything queued, also what the tasks queue while running; returns how many ran.
  int drain() {
    int ran = 0;
    while (!items.empty()) {
      auto item = std::move(items.front());
      items.pop_front();
      now = item.due;
      item.task();
      ++ran;
    }
    return ran;
  }

 private:
  Ticket add(double delay, Task task) {
    double due = now + std::max(0.0, delay);
    auto at = std::upper_bound(items.begin(), items.end(), due,
                               [](double d, const Item& item) { return d < item.due; });
    items.insert(at, {delay, due, ++last, std::move(task)});
    return last;
  }
};

struct Serial : tw::Serial {
  std::deque<Task> tasks;

  void post(Task task) override { tasks.push_back(std::move(task)); }

  // Runs everything queued, also what the tasks queue while running; returns how many ran.
  int drain() {
    int ran = 0;
    while (!tasks.empty()) {
      auto task = std::move(tasks.front());
      tasks.pop_front();
      task();
      ++ran;
    }
    return ran;
  }
};

}  // namespace tw::fake
