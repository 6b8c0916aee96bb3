#pragma once
// A main queue and a serial queue that the test drains by hand.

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
