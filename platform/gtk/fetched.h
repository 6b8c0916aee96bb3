#pragma once
// Addresses the page fetches from the native side, for answers too long to pass as one value.

#include <webkit2/webkit2.h>

#include "platform/queue.h"
#include "platform/web.h"

namespace tw::gtk {

// Who answers a view's fetches, and the queue their responses are paced through.
struct Fetching {
  WebEvents& events;
  Queue& queue;
};

// Serves "tiltwick:" in the context, once however many views share it. A request is handed to
// what is set on the view that made it.
void serveFetched(WebKitWebContext* context);
void setFetching(WebKitWebView* view, Fetching* fetching);

}  // namespace tw::gtk
