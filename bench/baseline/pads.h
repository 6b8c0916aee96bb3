#pragma once
// The bare host's controllers: SDL's game controllers pumped from the main loop, every
// millisecond while one is attached, once a second otherwise; buttons go to the page as
// KR.pad calls, and rumble goes to the controller last attached.

#include <webkit2/webkit2.h>

#include <functional>

namespace baseline {

// Starts SDL's controller subsystem and forwards its buttons to the page in the view.
void pads(WebKitWebView* view);

// Rumbles the controller; done gets "ok", "no" (the controller refused) or "none".
void rumble(double left, double right, double ms, const std::function<void(const char*)>& done);

}  // namespace baseline
