#include "platform/gtk/keyboard.h"

#include <utility>

namespace tw::gtk {

void KeyboardGrab::mode(HotKeyMode mode) {
  if (mode == HotKeyMode::heldOff)
    grab();
  else
    release();
}

void KeyboardGrab::grab() {
  auto* window = gtk_application_get_active_window(app_);
  auto* gdk = window ? gtk_widget_get_window(GTK_WIDGET(window)) : nullptr;
  if (!gdk) return;
  auto* seat = gdk_display_get_default_seat(gdk_window_get_display(gdk));
  if (!seat) return;  // a display without a seat has no keyboard to hold
  // The window keeps its own keys: with owner events it sees them as without the grab.
  if (gdk_seat_grab(seat, gdk, GDK_SEAT_CAPABILITY_KEYBOARD, TRUE, nullptr, nullptr, nullptr,
                    nullptr) == GDK_GRAB_SUCCESS)
    seat_ = seat;
}

// Only a grab of ours is released; the seat may hold others that belong to GTK's menus.
void KeyboardGrab::release() {
  if (!seat_) return;
  gdk_seat_ungrab(std::exchange(seat_, nullptr));
}

}  // namespace tw::gtk
