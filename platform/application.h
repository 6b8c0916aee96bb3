#pragma once
// What the application's life tells the program.

#include <filesystem>
#include <vector>

namespace tw {

struct AppEvents {
  virtual ~AppEvents() = default;
  // Launching has finished: build the window and load the page.
  virtual void launched() = 0;
  // The desktop hands over files to open, from this launch or a later one.
  virtual void opened(const std::vector<std::filesystem::path>& files) = 0;
  // The program came to the front.
  virtual void becameActive() = 0;
  // Another program came to the front.
  virtual void resignedActive() = 0;
  // The program is about to end through its orderly termination path.
  virtual void willTerminate() = 0;
};

}  // namespace tw
