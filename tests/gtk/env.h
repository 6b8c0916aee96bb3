#pragma once
// A registered GtkApplication on the display the tests run on, and a way to let GTK work.

#include <gtk/gtk.h>

#include <chrono>
#include <functional>
#include <string>

namespace tw::gtktest {

// Brings up the tests' own session bus, once.
void bus();

// The application shared by the tests; registered, so its windows may be created. GTK looks for
// the desktop's services when it registers.
GtkApplication* application();

// Whether application() has been registered already in this process.
bool started();

// Whether the tests run on a Wayland display (else X11).
bool onWayland();

// Whether windows can be maximised and minimised: a compositor, or an X11 window manager (Xvfb
// alone has none).
bool windowManager();

// The session bus the tests were started on (the compositor's, under mutter), which the
// tests' own bus hides; empty when there was none.
std::string compositorBus();

// Runs the main loop until the condition holds or the time has passed; returns the condition.
// Generous, for a loaded machine: only a fault waits it out.
inline bool until(const std::function<bool()>& condition,
                  std::chrono::steady_clock::duration limit = std::chrono::seconds(5)) {
  auto end = std::chrono::steady_clock::now() + limit;
  while (!condition() && std::chrono::steady_clock::now() < end) g_main_context_iteration(nullptr, FALSE);
  return condition();
}

// Lets GTK and the bus work for a fifth of a second, for what cannot be waited on.
inline void settle() {
  auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(200);
  while (std::chrono::steady_clock::now() < end) g_main_context_iteration(nullptr, FALSE);
}

}  // namespace tw::gtktest
