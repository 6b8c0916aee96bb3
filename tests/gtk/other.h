#pragma once
// Another client of the same display, as the desktop's shortcut handling would be: on X11 a
// second connection to the server, on Wayland the compositor's own input, driven through
// mutter's remote desktop service on the compositor's session bus.

#include <gtk/gtk.h>

#include <optional>
#include <string>

namespace tw::gtktest {

// Why the other client cannot work on this display, when it cannot (a compositor without
// mutter's remote desktop service).
std::optional<std::string> otherMissing();

// Whether the desktop still gets its shortcuts past the window in front. On X11: whether a
// client can grab the keyboard now (it lets go at once). On Wayland: whether the compositor's
// Super+Up still maximises that window (it is restored at once) rather than reaching it.
bool keyboardFree(GtkWindow* front);

// Moves the pointer: to the point on the screen on X11; by the distance on Wayland, where
// clients know no screen positions.
void movePointer(int x, int y);

}  // namespace tw::gtktest
