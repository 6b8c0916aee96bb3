#include "platform/gtk/cursor.h"

#include <utility>

namespace tw::gtk {

BlankCursor::~BlankCursor() { restore(); }

void BlankCursor::hideUntilMoved() {
  if (window_) return;  // already hidden; keep the cursor to bring back
  auto* display = gdk_display_get_default();
  auto* pointer = display ? gdk_seat_get_pointer(gdk_display_get_default_seat(display)) : nullptr;
  auto* under = pointer ? gdk_device_get_window_at_position(pointer, nullptr, nullptr) : nullptr;
  if (!under) return;  // the pointer is elsewhere; it moves to come back anyway
  if (!blank_) blank_ = glib::own(gdk_cursor_new_for_display(display, GDK_BLANK_CURSOR));
  window_ = glib::ref(under);
  before_ = glib::ref(gdk_window_get_cursor(under));
  gdk_window_set_cursor(under, blank_.get());
  // The window may not have asked for motion events; it must see the next one.
  events_ = gdk_window_get_events(under);
  gdk_window_set_events(under, GdkEventMask(events_ | GDK_POINTER_MOTION_MASK));
  hook_ = g_signal_add_emission_hook(g_signal_lookup("motion-notify-event", GTK_TYPE_WIDGET), 0,
                                     moved, this, nullptr);
}

gboolean BlankCursor::moved(GSignalInvocationHint*, guint, const GValue*, gpointer self) {
  auto* cursor = static_cast<BlankCursor*>(self);
  cursor->hook_ = 0;
  cursor->restore();
  return FALSE;  // removes the hook
}

void BlankCursor::restore() {
  if (hook_) g_signal_remove_emission_hook(g_signal_lookup("motion-notify-event", GTK_TYPE_WIDGET),
                                           std::exchange(hook_, 0));
  if (!window_) return;
  // The page may have set a cursor of its own meanwhile; that one stays.
  if (gdk_window_get_cursor(window_.get()) == blank_.get())
    gdk_window_set_cursor(window_.get(), before_.get());
  gdk_window_set_events(window_.get(), events_);
  before_.reset();
  window_.reset();
}

}  // namespace tw::gtk
