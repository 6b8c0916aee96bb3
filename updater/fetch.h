#pragma once
// Fetching the feed over HTTP with libsoup.

#include <libsoup/soup.h>

#include <functional>
#include <string>
#include <string_view>

#include "platform/queue.h"
#include "platform/value.h"

namespace tw::updates {

// Whether a feed may be fetched from the location: https anywhere, http only from a loopback
// address, so that nobody on the way can change what the program is told.
Result<void> fetchable(const std::string& location, const std::string& what = "The update feed");

// How much a feed may hold and how long a whole check may take: an appcast is a few KiB, and a
// feed past these is refused rather than read on.
struct Limits {
  std::size_t bytes = std::size_t(2) << 20;
  unsigned seconds = 60;
  std::string what = "The update feed";  // how messages name what is fetched
  unsigned stall = 0;  // seconds without a byte after which the fetch is given up; 0 for no such limit
};

// Fetches the body at the location, following redirects only to fetchable locations, within the
// limits. Each piece of the body goes to `piece` as it arrives; then done runs once, perhaps
// before fetch returns, with nothing once the body is whole or a sentence saying what went wrong.
// Both run on the main thread, never once the cancellable has been cancelled.
void fetch(SoupSession* session, const std::string& location, GCancellable* cancellable,
           Queue& queue, Limits limits, std::move_only_function<void(std::string_view)> piece,
           std::move_only_function<void(Result<void>)> done);

}  // namespace tw::updates
