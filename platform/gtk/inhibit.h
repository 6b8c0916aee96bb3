#pragma once

#include <gtk/gtk.h>

#include <map>
#include <memory>

#include "platform/shell.h"

namespace tw::gtk {

// Keeps the session awake through GtkApplication's inhibitors (the session manager or the
// desktop portal) and, where they refuse, through the freedesktop screen saver over D-Bus.
// Without a session bus an activity is only a token.
class Inhibitor : public Activities {
 public:
  explicit Inhibitor(GtkApplication* app) : app_(app) {}
  Token begin(const std::string& reason) override;
  void end(Token token) override;

 private:
  struct Hold;
  GtkApplication* app_;
  std::map<Token, std::shared_ptr<Hold>> holds_;
  Token next_ = 1;
};

}  // namespace tw::gtk
