#pragma once

#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>
#include <thread>

#include "platform/queue.h"

namespace tw {

// A serial queue drained by one named thread; tasks still queued when it is destroyed are dropped.
class Worker : public Serial {
 public:
  explicit Worker(std::string name);
  ~Worker() override;

  void post(Task task) override;

 private:
  void run();

  std::string name_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<Task> tasks_;
  bool stopping_ = false;
  std::thread thread_;
};

}  // namespace tw
