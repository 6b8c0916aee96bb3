#pragma once
// Fetching the feed over HTTP with libsoup.

#include <libsoup/soup.h>

#include <functional>
#include <string>

#include "platform/queue.h"
#include "platform/value.h"

namespace tw::updates {

// Whether a feed may be fetched from the location: https anywhere, http only from a loopback
// address, so that nobody on the way can change what the program is told.
Result<void> fetchable(const std::string& location);

// How much a feed may hold and how long a whole check may take: an appcast is a few KiB, and a
// feed past these is refused rather than read on.
struct Limits {
  std::size_t bytes = std::size_t(2) << 20;
  unsigned seconds = 60;
};

// Fetches the body at the location, following redirects only to fetchable locations, within the
// limits. Done runs once on the main thread, perhaps before fetch returns, with the body or a
// sentence saying what went wrong; never once the cancellable has been cancelled.
void fetch(SoupSession* session, const std::string& location, GCancellable* cancellable,
           Queue& queue, Limits limits, std::move_only_function<void(Result<std::string>)> done);

}  // namespace tw::updates
