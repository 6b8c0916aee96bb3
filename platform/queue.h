#pragma once
// The main queue, work that runs later on the main thread, and serial queues of their own.

#include <functional>

namespace tw {

using Task = std::move_only_function<void()>;

struct Queue {
  virtual ~Queue() = default;
  // Runs the task on the main thread after the current one; callable from any thread.
  virtual void post(Task task) = 0;
  // Runs the task on the main thread once the delay in seconds has passed.
  virtual void after(double seconds, Task task) = 0;
};

// A queue with a thread of its own: its tasks run one at a time, in the order posted.
struct Serial {
  virtual ~Serial() = default;
  // Runs the task on the queue's thread after every task posted before it; callable from any thread.
  virtual void post(Task task) = 0;
};

}  // namespace tw

namespace tw {

// A serial queue served by the main queue: its tasks run on the main thread, in the order posted.
class MainSerial : public Serial {
 public:
  explicit MainSerial(Queue& main) : main_(main) {}
  void post(Task task) override { main_.post(std::move(task)); }

 private:
  Queue& main_;
};

}  // namespace tw
