#pragma once

#include <glib.h>

#include "platform/glib/own.h"
#include "platform/queue.h"

namespace tw::glib {

// A serial queue on a thread of GLib's pool: work whose cost grows with the player's data runs
// there, off the main loop. Dropping it drops what has not begun and waits for what has.
class Worker : public Serial {
 public:
  Worker();

  void post(Task task) override;

 private:
  Own<GThreadPool> pool_;
};

}  // namespace tw::glib
