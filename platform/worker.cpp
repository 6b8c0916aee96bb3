/*
 * Runs posted tasks one at a time, in posting order, on its own thread; the mutex guards the queue
 * and the stop flag, and the condition variable wakes the thread.
 */
#include "platform/worker.h"

#include <pthread.h>

namespace tw {

Worker::Worker(std::string name) : name_(std::move(name)), thread_([this] { run(); }) {}

Worker::~Worker() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_one();
  thread_.join();
}

void Worker::post(Task task) {
  {
    std::lock_guard lock(mutex_);
    tasks_.push_back(std::move(task));
  }
  wake_.notify_one();
}

void Worker::run() {
  pthread_setname_np(pthread_self(), name_.substr(0, 15).c_str());
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return stopping_ || !tasks_.empty(); });
    if (stopping_) return;
    auto task = std::move(tasks_.front());
    tasks_.pop_front();
    // Unlocked while the task runs, so a task may itself post here without deadlock.
    lock.unlock();
    task();
    // What the task captured is destroyed before relocking, since a destructor may post too.
    task = nullptr;
    lock.lock();
  }
}

}  // namespace tw
