#pragma once
// The tables folder as the page sees it: listed off the main loop, and watched from the first
// listing on.

#include <filesystem>
#include <memory>

#include "bridge/page.h"
#include "platform/files.h"
#include "platform/queue.h"
#include "platform/watch.h"
#include "platform/web.h"

namespace tw {

class Library {
 public:
  Library(Files& files, Serial& worker, Queue& queue, Watcher& watcher, Page& page);

  // Answers with the folder's tables, as an array or as its JSON text, once the worker has read
  // them all.
  void list(const std::filesystem::path& folder, bool text, Reply reply);

  // Answers with one table's text, read on the worker: a table the listing carried no text for.
  void read(const std::filesystem::path& entry, Reply reply);

 private:
  void watch(const std::filesystem::path& folder);
  void changed();
  void tell();

  Files& files_;
  Serial& worker_;
  Queue& queue_;
  Watcher& watcher_;
  Page& page_;
  std::unique_ptr<Watch> watch_;  // from the first listing on
  Ticket quiet_ = 0;              // tells the page once the folder has been quiet
  Ticket longest_ = 0;            // tells it when a change has waited the longest
};

}  // namespace tw
