#include "platform/glib/worker.h"

#include <memory>

namespace tw::glib {

namespace {

void run(gpointer data, gpointer) {
  std::unique_ptr<Task> task(static_cast<Task*>(data));
  (*task)();
}

}  // namespace

// One thread at most, so tasks run one at a time in the order posted; a task dropped unbegun is
// freed by the pool.
Worker::Worker() : pool_(g_thread_pool_new_full(run, nullptr, drop<Task>, 1, FALSE, nullptr)) {}

void Worker::post(Task task) { g_thread_pool_push(pool_.get(), new Task(std::move(task)), nullptr); }

}  // namespace tw::glib
