#pragma once

#include <gtk/gtk.h>

#include "platform/glib/own.h"
#include "platform/shell.h"

namespace tw::gtk {

// Blanks the pointer over the program's window under it until the next motion event there
// brings back the cursor it had.
class BlankCursor : public Cursor {
 public:
  ~BlankCursor() override;
  void hideUntilMoved() override;

 private:
  static gboolean moved(GSignalInvocationHint*, guint, const GValue*, gpointer self);
  void restore();

  glib::Own<GdkWindow> window_;  // the window showing the blank cursor
  glib::Own<GdkCursor> blank_;
  glib::Own<GdkCursor> before_;  // its cursor before, none for the default
  GdkEventMask events_{};        // the events it asked for before
  gulong hook_ = 0;
};

}  // namespace tw::gtk
