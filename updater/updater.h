#pragma once
// The program's own update framework: it checks the feed and tells the user, and leaves
// installing to the package manager that put the program on the system.

#include <string>

#include "platform/queue.h"
#include "platform/updates.h"
#include "updater/feed.h"
#include "updater/fetch.h"

namespace tw::updates {

// What the user is shown after a check.
struct Prompt {
  virtual ~Prompt() = default;
  // Nothing in the feed is newer than our version.
  virtual void upToDate(const std::string& ours) = 0;
  // The item is newer than our version.
  virtual void available(const Item& item, const std::string& ours) = 0;
  // The check could not be done; the message says why in plain words.
  virtual void failed(const std::string& message) = 0;
};

struct Options {
  std::string version;  // the program's own
  std::string feed;     // built into the program; empty for none
  Limits limits;
};

class Framework : public UpdateFramework {
 public:
  Framework(Options options, Prompt& prompt, Queue& queue)
      : options_(std::move(options)), prompt_(prompt), queue_(queue) {}

  std::unique_ptr<UpdateController> controller(bool start, UpdaterDelegate& delegate) override;

 private:
  Options options_;
  Prompt& prompt_;
  Queue& queue_;
};

}  // namespace tw::updates
