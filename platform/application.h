#pragma once
// What the application's life tells the program.

#include <filesystem>
#include <vector>

namespace tw {

struct AppEvents {
  virtual ~AppEvents() = default;
  // Launching has finished: build the window and load the page.
  virtual void launched() = 0;
};

}  // namespace tw
