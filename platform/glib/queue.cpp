#include "platform/glib/queue.h"

#include <glib.h>

#include <algorithm>
#include <cmath>

namespace tw::glib {

namespace {

gboolean run(gpointer data) {
  (*static_cast<Task*>(data))();
  return G_SOURCE_REMOVE;
}

void drop(gpointer data) { delete static_cast<Task*>(data); }

}  // namespace

void MainQueue::post(Task task) {
  g_idle_add_full(G_PRIORITY_DEFAULT, run, new Task(std::move(task)), drop);
}

void MainQueue::after(double seconds, Task task) {
  auto ms = static_cast<guint>(std::lround(std::max(0.0, seconds) * 1000));
  g_timeout_add_full(G_PRIORITY_DEFAULT, ms, run, new Task(std::move(task)), drop);
}

}  // namespace tw::glib
