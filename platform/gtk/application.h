#pragma once

#include <gtk/gtk.h>

#include <string>
#include <vector>

#include "platform/application.h"

namespace tw::gtk {

// The GtkApplication that runs the main loop and reports the application's life.
class Application {
 public:
  Application();
  ~Application();

  GtkApplication* get() const { return app_; }

  // Runs the main loop until the application quits, with the program path and the files to
  // open as arguments; a self-test run is its own instance and stays up without a window.
  int run(AppEvents& events, bool testing, std::vector<std::string> args);

 private:
  GtkApplication* app_;
};

}  // namespace tw::gtk
