#pragma once
// Key events of page authors' scripts turned into the events this machine's keyboard would make.

#include <gtk/gtk.h>

#include "platform/gtk/own.h"
#include "platform/window.h"

namespace tw::gtk {

// A new key event for the window, or nothing when the code names no key.
glib::Own<GdkEvent> keyEvent(GtkWidget* window, const KeyEvent& key);

}  // namespace tw::gtk
