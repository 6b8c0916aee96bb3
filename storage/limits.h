#pragma once

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <string>

namespace tw {

// The largest table, settings text or test script read or imported: far above any real table,
// far below the longest string the web view can take, so one hostile file cannot bring it down.
inline constexpr std::uintmax_t kLargestText = std::uintmax_t(64) << 20;

// Why a text larger than that is not written: it could never be read back.
inline std::string tooLarge() { return std::strerror(EFBIG); }

}  // namespace tw
