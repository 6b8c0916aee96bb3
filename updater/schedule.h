#pragma once
// When the next automatic check is due: a day after the last one.

#include <cstdint>
#include <optional>

namespace tw::updates {

inline constexpr std::int64_t kDay = 24 * 60 * 60;

// Seconds until an automatic check is due, 0 when it is due now: never checked, a day or more
// since the last check, or a last check in the future because the clock was set back.
inline std::int64_t untilDue(std::optional<std::int64_t> last, std::int64_t now) {
  if (!last || *last > now || now - *last >= kDay) return 0;
  return *last + kDay - now;
}

}  // namespace tw::updates
