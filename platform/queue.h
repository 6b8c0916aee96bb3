#pragma once
// The main queue, work that runs later on the main thread, and serial queues of their own.

#include <cstdint>
#include <functional>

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
