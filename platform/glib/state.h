#pragma once
// The key file "state.ini" where the program keeps what it remembers for itself, and where the
// user's defaults are.

#include <optional>
#include <string>

#include "platform/glib/own.h"

namespace tw::glib {

// The state file's contents; empty when there is none yet.
Own<GKeyFile> loadState();

// Writes the state file atomically; failures are ignored, the state is only a convenience.
void saveState(GKeyFile* file);

// The user's defaults: "defaults.ini" in the user's configuration folder, group "Defaults".
std::string defaultsPath();

// The defaults as far as they can be read: a line GKeyFile cannot read is skipped, kept as a
// comment should the file be saved, and reported once in the log. Empty when there is no file;
// none when it cannot be read at all (also reported), which is never to be overwritten.
std::optional<Own<GKeyFile>> loadDefaults();

}  // namespace tw::glib
