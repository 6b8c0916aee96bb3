#pragma once
// Addresses the page fetches from the native side, for answers too long to pass as one value.

#include <webkit2/webkit2.h>

#include "platform/web.h"

namespace tw::gtk {

// Serves "tiltwick:" in the context, once however many views share it. A request is handed to
// the events set on the view that made it.
void serveFetched(WebKitWebContext* context);
void setFetchedEvents(WebKitWebView* view, WebEvents* events);

}  // namespace tw::gtk
