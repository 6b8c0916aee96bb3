#pragma once
// Fetching the feed over HTTP with libsoup.

#include <libsoup/soup.h>

#include <functional>
#include <string>

#include "platform/value.h"

namespace tw::updates {

// Whether a feed may be fetched from the location: https anywhere, http only from a loopback
// address, so that nobody on the way can change what the program is told.
Result<void> fetchable(const std::string& location);

// Fetches the body at the location, following redirects only to fetchable locations. Done runs
// once on the main thread, perhaps before fetch returns, with the body or a sentence saying
// what went wrong; never once the cancellable has been cancelled.
void fetch(SoupSession* session, const std::string& location, GCancellable* cancellable,
           std::move_only_function<void(Result<std::string>)> done);

}  // namespace tw::updates
