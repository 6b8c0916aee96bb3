/*
 * Plain calculations on sizes and frames, with no state kept between calls. The result of room is
 * the upper bound that least and restored take; saved merges the window as it is now into the
 * frame kept before.
 */
#include "platform/frame.h"

#include <algorithm>
#include <cmath>

namespace tw::frame {

namespace {

// The upper bound is applied last, so it wins when the bounds cross: fit(500, 800, 600) gives 600.
double fit(double v, double least, std::optional<double> most) {
  v = std::max(v, least);
  return most ? std::min(v, *most) : v;
}

}  // namespace

Size room(Size monitor, const std::optional<Size>& workArea, double titleBar) {
  Size free = workArea.value_or(Size{monitor.width, 0.9 * monitor.height});
  return {free.width, std::max(0.0, free.height - titleBar)};
}

Size least(Size minimum, const std::optional<Size>& room) {
  if (!room) return minimum;
  return {std::min(minimum.width, room->width), std::min(minimum.height, room->height)};
}

Frame restored(const Frame& saved, const std::optional<Size>& room, Size minimum) {
  Frame out = saved;
  // NaN must be caught here, as its comparisons are false and it would pass through fit unchanged.
  auto valid = [](double v) { return std::isfinite(v) && v > 0; };
  if (!out.size || !valid(out.size->width) || !valid(out.size->height)) {
    out.size.reset();
    return out;
  }
  auto width = room ? std::optional(room->width) : std::nullopt;
  auto height = room ? std::optional(room->height) : std::nullopt;
  out.size = Size{fit(out.size->width, minimum.width, width), fit(out.size->height, minimum.height, height)};
  return out;
}

Frame saved(const Frame& before, const Frame& now) {
  Frame out = before;
  if (!now.maximized && !now.fullScreen) {
    // An unknown size or origin leaves the earlier one standing.
    if (now.size) out.size = now.size;
    if (now.origin) out.origin = now.origin;
  }
  out.maximized = now.maximized;
  out.fullScreen = now.fullScreen;
  return out;
}

}  // namespace tw::frame
