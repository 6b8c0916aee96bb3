/*
 * Answers the page's messages for play, full screen and quitting, and holds one system activity
 * from play's start to its end.
 */
#include "app/app.h"
#include "bridge/args.h"

namespace tw {

namespace {

constexpr const char* kReason = "Playing pinball";

}  // namespace

// A message without a usable "on" counts as play having stopped.
void App::play(const Message& msg, Reply reply) {
  playing = arg<bool>(msg, "on").value_or(false);
  shortcuts();
  if (playing) {
    ports_.cursor.hideUntilMoved();
    if (!awake) awake = ports_.activities.begin(kReason);
  } else if (awake) {
    ports_.activities.end(*awake);
    // Emptied so that a repeated "off" ends nothing twice and the next "on" begins a new activity.
    awake.reset();
  }
  reply.value(true);
}

void App::full(const Message&, Reply reply) {
  if (window) window->toggleFullScreen();
  reply.value(true);
}

// The page hears back before the program starts to end.
void App::quit(const Message&, Reply reply) {
  reply.value(true);
  if (!selfTest) ports_.shell.terminate();
}

}  // namespace tw
