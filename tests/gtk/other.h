#pragma once
// Another client of the same X display, as the desktop's shortcut handling would be.

namespace tw::gtktest {

// Whether that client can grab the keyboard now (it lets go at once).
bool keyboardFree();

// Moves the pointer to the point on the screen.
void movePointer(int x, int y);

}  // namespace tw::gtktest
