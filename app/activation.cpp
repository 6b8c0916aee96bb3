#include "app/app.h"

namespace tw {

// Sent again at every trigger, even when unchanged; the program does not remember the last mode.
void App::shortcuts() {
  if (selfTest) return;
  bool held = playing && window && window->active();
  ports_.hotKeys.mode(held ? HotKeyMode::heldOff : HotKeyMode::normal);
}

void App::becameActive() {
  shortcuts();
  if (window) window->focus();
}

void App::resignedActive() { shortcuts(); }

void App::willTerminate() {
  finishSaves();
  playing = false;
  shortcuts();
}

}  // namespace tw
