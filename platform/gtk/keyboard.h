#pragma once

#include <gtk/gtk.h>

#include "platform/shell.h"

namespace tw::gtk {

// Holds the desktop's shortcuts off by grabbing the keyboard for the application's window in
// front; on Wayland GDK turns that grab into the keyboard-shortcuts-inhibit protocol. Where the
// grab is refused, nothing is held.
class KeyboardGrab : public HotKeys {
 public:
  explicit KeyboardGrab(GtkApplication* app) : app_(app) {}
  void mode(HotKeyMode mode) override;

 private:
  void grab();
  void release();

  GtkApplication* app_;
  GdkSeat* seat_ = nullptr;  // the seat whose keyboard is grabbed, while it is
};

}  // namespace tw::gtk
