#pragma once

#include <gtk/gtk.h>

#include "platform/application.h"

namespace tw::gtk {

// The GtkApplication that runs the main loop and reports the application's life.
class Application {
 public:
  Application();
  ~Application();

  GtkApplication* get() const { return app_; }

  // Runs the main loop until the application quits; a self-test run is its own instance and
  // stays up without a window on screen.
  int run(AppEvents& events, bool testing, const char* program);

 private:
  GtkApplication* app_;
};

}  // namespace tw::gtk
