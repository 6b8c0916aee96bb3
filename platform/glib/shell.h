#pragma once

#include "platform/shell.h"

namespace tw::glib {

// One line in the log, standard error; what Session::log writes, for backends that hold no Shell.
void logLine(const std::string& line);

// Standard error as the log, and the running GApplication for quitting.
class Session : public Shell {
 public:
  void log(const std::string& line) override;
  void terminate() override;
  void exit(int status) override;
};

// The key file "defaults.ini" in the user's configuration folder, group "Defaults".
class KeyFileDefaults : public Defaults {
 public:
  std::optional<std::string> text(const std::string& key) override;
};

}  // namespace tw::glib
