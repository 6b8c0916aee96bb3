/*
 * Reduces two motors' overlapping vibrations to one level each, with the earliest and latest end
 * across both, and scales intensities to levels.
 */
#include "platform/sdl/strongest.h"

#include <algorithm>
#include <cmath>

namespace tw {

Levels strongest(const std::vector<Vibration>& low, const std::vector<Vibration>& high,
                 std::int64_t now) {
  Levels out;
  out.last = now;
  auto take = [&](const std::vector<Vibration>& list, std::uint16_t& level) {
    for (const auto& v : list) {
      // An end equal to now is over: at 5, ends 5, 8 and 12 give next 8, last 12.
      if (v.end <= now) continue;
      level = std::max(level, v.level);
      out.last = std::max(out.last, v.end);
      out.next = std::min(out.next.value_or(v.end), v.end);
    }
  };
  take(low, out.low);
  take(high, out.high);
  return out;
}

std::uint16_t level(float intensity) {
  if (!(intensity > 0)) return 0;  // NaN too
  return static_cast<std::uint16_t>(std::lround(std::min(intensity, 1.0f) * 0xFFFF));
}

}  // namespace tw
