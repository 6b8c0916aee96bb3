#pragma once
// A main queue that the test drains by hand.

#include <deque>

#include "platform/queue.h"

namespace tw::fake {

struct Queue : tw::Queue {
  struct Item {
    double delay;
    Task task;
  };
  std::deque<Item> items;

  void post(Task task) override { items.push_back({0, std::move(task)}); }
  void after(double seconds, Task task) override { items.push_back({seconds, std::move(task)}); }

  // Runs everything queued, also what the tasks queue while running; returns how many ran.
  int drain() {
    int ran = 0;
    while (!items.empty()) {
      auto item = std::move(items.front());
      items.pop_front();
      item.task();
      ++ran;
    }
    return ran;
  }
};

}  // namespace tw::fake
