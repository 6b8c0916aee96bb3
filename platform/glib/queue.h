#pragma once

#include <glib.h>

#include <unordered_map>

#include "platform/queue.h"

namespace tw::glib {

// The GLib main loop as the main queue; delayed tasks still waiting are called off with it.
class MainQueue : public Queue {
 public:
  MainQueue() = default;
  MainQueue(const MainQueue&) = delete;
  ~MainQueue() override;

  void post(Task task) override;
  Ticket after(double seconds, Task task) override;
  void cancel(Ticket ticket) override;
  void whenIdle(double seconds, Task task) override;

 private:
  struct Delayed;
  std::unordered_map<Ticket, guint> sources_;  // the delayed tasks that have not run
  Ticket last_ = 0;
};

}  // namespace tw::glib
