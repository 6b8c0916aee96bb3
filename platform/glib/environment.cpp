#include "platform/glib/environment.h"

#include <cstdlib>
#include <sstream>
#include <string>

namespace tw::glib {

namespace {

bool absolute(const std::string& path) { return !path.empty() && path[0] == '/'; }

// A list of folders keeps its absolute entries; with none left it goes, and the defaults hold.
void keepAbsolute(const char* name) {
  const char* value = std::getenv(name);
  if (!value) return;
  std::istringstream entries(value);
  std::string kept;
  for (std::string entry; std::getline(entries, entry, ':');)
    if (absolute(entry)) kept += (kept.empty() ? "" : ":") + entry;
  if (kept.empty()) unsetenv(name);
  else if (kept != value) setenv(name, kept.c_str(), 1);
}

}  // namespace

void dropRelativeBaseFolders() {
  for (const char* name :
       {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_STATE_HOME", "XDG_CACHE_HOME", "XDG_RUNTIME_DIR"}) {
    const char* value = std::getenv(name);
    if (value && !absolute(value)) unsetenv(name);
  }
  keepAbsolute("XDG_DATA_DIRS");
  keepAbsolute("XDG_CONFIG_DIRS");
}

}  // namespace tw::glib
