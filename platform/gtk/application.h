#pragma once

#include <gtk/gtk.h>

#include <string>
#include <vector>

#include "platform/application.h"
#include "platform/glib/own.h"
#include "platform/queue.h"

namespace tw::gtk {

// The GtkApplication that runs the main loop and reports the application's life.
class Application {
 public:
  explicit Application(Queue& queue);
  ~Application();

  GtkApplication* get() const { return app_.get(); }

  // Runs the main loop until the application quits, with the program path and the files to
  // open as arguments; a self-test run is its own instance and stays up without a window.
  int run(AppEvents& events, bool testing, std::vector<std::string> args);

 private:
  struct Hooks;
  // Reports a change of whether one of the application's windows is in front.
  void recheck();

  glib::Own<GtkApplication> app_;
  Queue& queue_;
  AppEvents* events_ = nullptr;
  bool active_ = false;
  Ticket pending_ = 0;  // the check that follows a burst of focus changes
};

}  // namespace tw::gtk
