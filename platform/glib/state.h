#pragma once
// The key file "state.ini" where the program keeps what it remembers for itself, and where the
// user's defaults are.

#include <string>

#include "platform/glib/own.h"

namespace tw::glib {

// The state file's contents; empty when there is none yet.
Own<GKeyFile> loadState();

// Writes the state file atomically; failures are ignored, the state is only a convenience.
void saveState(GKeyFile* file);

// The user's defaults: "defaults.ini" in the user's configuration folder, group "Defaults".
std::string defaultsPath();

}  // namespace tw::glib
