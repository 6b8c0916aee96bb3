#include "platform/glib/shell.h"

#include <gio/gio.h>
#include <unistd.h>

#include <cstdio>

namespace tw::glib {

void logLine(const std::string& line) { std::fprintf(stderr, "%s\n", line.c_str()); }

void Session::log(const std::string& line) { logLine(line); }

void Session::terminate() {
  if (auto* app = g_application_get_default()) g_application_quit(app);
}

void Session::exit(int status) {
  std::fflush(nullptr);
  // The web process and WebKit's threads are still running; atexit handlers would race them.
  _exit(status);
}

}  // namespace tw::glib
