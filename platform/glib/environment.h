#pragma once

namespace tw::glib {

// Drops the XDG base folders given as relative paths, which the base directory rules call
// invalid: GLib and WebKit would take them from wherever the program was started. Runs first in
// main, before anything reads them.
void dropRelativeBaseFolders();

}  // namespace tw::glib
