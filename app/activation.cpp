#include "app/app.h"

namespace tw {

namespace {

constexpr int kNormal = 0;
constexpr int kHeldOff = 2;

}  // namespace

// Sent again at every trigger, even when unchanged; the program does not remember the last mode.
void App::shortcuts() {
  if (testing) return;
  ports_.hotKeys.mode(playing && window && window->active() ? kHeldOff : kNormal);
}

void App::becameActive() {
  shortcuts();
  if (window) window->focus();
}

void App::resignedActive() { shortcuts(); }

void App::willTerminate() {
  playing = false;
  shortcuts();
}

}  // namespace tw
