#pragma once
// The main queue, work that runs later on the main thread, and serial queues of their own.

#include <cstdint>
#include <deque>
#include <functional>
#include <thread>

namespace tw {

using Task = std::move_only_function<void()>;

// Names a delayed task so that it can be called off; 0 names none.
using Ticket = std::uint64_t;

struct Queue {
  virtual ~Queue() = default;
  // Runs the task on the main thread after the current one; callable from any thread.
  virtual void post(Task task) = 0;
  // Runs the task on the main thread once the delay in seconds has passed; main thread only.
  virtual Ticket after(double seconds, Task task) = 0;
  // Calls off a delayed task that has not run; a ticket of one that ran, or of none, is ignored.
  virtual void cancel(Ticket ticket) = 0;
  // Runs the task on the main thread once the delay in seconds has passed and nothing else waits
  // to run there, for work that must yield to all the rest; main thread only.
  virtual void whenIdle(double seconds, Task task) = 0;
};

// A queue with a thread of its own: its tasks run one at a time, in the order posted.
struct Serial {
  virtual ~Serial() = default;
  // Runs the task on the queue's thread after every task posted before it; callable from any thread.
  virtual void post(Task task) = 0;
};


// A serial queue on the main thread. A task posted there runs at once, or right after the task
// that posted it; one posted from another thread goes through the main queue first. So a caller
// on the main thread that needs no wait pays for no turn of the main loop.
class MainSerial : public Serial {
 public:
  // Made on the main thread.
  explicit MainSerial(Queue& main) : main_(main), thread_(std::this_thread::get_id()) {}

  void post(Task task) override {
    if (std::this_thread::get_id() != thread_) {
      main_.post([this, task = std::move(task)]() mutable { post(std::move(task)); });
      return;
    }
    waiting_.push_back(std::move(task));
    if (running_) return;
    running_ = true;
    while (!waiting_.empty()) {
      auto next = std::move(waiting_.front());
      waiting_.pop_front();
      next();
    }
    running_ = false;
  }

 private:
  Queue& main_;
  const std::thread::id thread_;
  std::deque<Task> waiting_;
  bool running_ = false;
};

}  // namespace tw
