#pragma once

#include <glib.h>

#include "platform/queue.h"

namespace tw::glib {

// A serial queue on a thread of GLib's pool: work whose cost grows with the player's data runs
// there, off the main loop. Dropping it drops what has not begun and waits for what has.
class Worker : public Serial {
 public:
  Worker();
  ~Worker() override;
  Worker(const Worker&) = delete;
  Worker& operator=(const Worker&) = delete;

  void post(Task task) override;

 private:
  GThreadPool* pool_;
};

}  // namespace tw::glib
