#include "platform/glib/worker.h"

#include <memory>

#include "platform/glib/handover.h"

namespace tw::glib {

namespace {

void run(gpointer data, gpointer) {
  takeOver(data);
  std::unique_ptr<Task> task(static_cast<Task*>(data));
  (*task)();
}

}  // namespace

// One thread at most, so tasks run one at a time in the order posted; a task dropped unbegun is
// freed by the pool.
Worker::Worker() : pool_(g_thread_pool_new_full(run, nullptr, drop<Task>, 1, FALSE, nullptr)) {}

void Worker::post(Task task) {
  auto* held = new Task(std::move(task));
  handOver(held);
  g_thread_pool_push(pool_.get(), held, nullptr);
}

}  // namespace tw::glib
