#pragma once
// The window's frame kept between runs: what a saved frame becomes at the next start, and what
// of the window is saved. Decisions only; the window backend reads and writes the state file.

#include <optional>

#include "platform/window.h"

namespace tw::frame {

// Resizing sends many events; the frame is saved once they have settled this long, and when the
// window goes before that.
inline constexpr double kSettle = 0.4;

struct Point {
  double x = 0, y = 0;
  bool operator==(const Point&) const = default;
};

// The frame as saved, and as it is to be applied.
struct Frame {
  std::optional<Size> size;     // the window's size while windowed
  std::optional<Point> origin;  // its top left, where the display server gives one
  bool maximized = false;
  bool fullScreen = false;
  bool operator==(const Frame&) const = default;
};

// The room a window's content has on a monitor: the work area where the session tells it, else
// the monitor less a tenth of its height for the panels it does not tell of (Wayland tells none,
// nor does Xvfb alone); less the title bar either way.
Size room(Size monitor, const std::optional<Size>& workArea, double titleBar);

// The smallest the window's content may be made: the minimum, but never more than the room, so
// that on a small screen the whole window still fits.
Size least(Size minimum, const std::optional<Size>& room);

// The saved frame made to fit: a size that is not one goes, and a size is at least the minimum and
// at most the room, which wins where the two disagree.
Frame restored(const Frame& saved, const std::optional<Size>& room, Size minimum);

// What is saved when the window is as now: its size and place only while it is windowed and
// known, so leaving full screen or the maximised state later brings back the frame it had before.
Frame saved(const Frame& before, const Frame& now);

}  // namespace tw::frame
