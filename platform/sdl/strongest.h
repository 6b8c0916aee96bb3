#pragma once
// Overlapping vibrations on one motor play at the strongest level until each ends.

#include <cstdint>
#include <optional>
#include <vector>

namespace tw {

// One vibration on a motor: its level and when it ends, in microseconds of a steady clock.
struct Vibration {
  std::uint16_t level = 0;
  std::int64_t end = 0;
};

// What the two motors of a controller play at one moment.
struct Levels {
  std::uint16_t low = 0, high = 0;
  std::int64_t last = 0;             // when the last vibration still playing ends; now if none
  std::optional<std::int64_t> next;  // the next end, when the levels are due again; none if idle
};

// The levels at the moment now: each motor at its strongest vibration that has not ended.
Levels strongest(const std::vector<Vibration>& low, const std::vector<Vibration>& high,
                 std::int64_t now);

// A motor level for an intensity: 0 to 1 spread over SDL's 16 bits, outside values clamped.
std::uint16_t level(float intensity);

}  // namespace tw
