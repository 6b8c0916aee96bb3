#include "platform/glib/worker.h"

#include <memory>

namespace tw::glib {

namespace {

void run(gpointer data, gpointer) {
  std::unique_ptr<Task> task(static_cast<Task*>(data));
  (*task)();
}

}  // namespace

// One thread at most, so tasks run one at a time in the order posted.
Worker::Worker() : pool_(g_thread_pool_new(run, nullptr, 1, FALSE, nullptr)) {}

Worker::~Worker() { g_thread_pool_free(pool_, TRUE, TRUE); }

void Worker::post(Task task) { g_thread_pool_push(pool_, new Task(std::move(task)), nullptr); }

}  // namespace tw::glib
