#pragma once

#include "platform/queue.h"

namespace tw::glib {

// The GLib main loop as the main queue.
class MainQueue : public Queue {
 public:
  void post(Task task) override;
  void after(double seconds, Task task) override;
};

}  // namespace tw::glib
