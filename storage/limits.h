#pragma once

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

namespace tw {

// The largest table, settings text or test script read or imported: far above any real table,
// far below the longest string the web view can take, so one hostile file cannot bring it down.
inline constexpr std::uintmax_t kLargestText = std::uintmax_t(64) << 20;

// The longest file name the file systems take, in bytes.
inline constexpr std::size_t kLongestFileName = 255;

// The longest table name looked at: room for marks that compose and ends that are trimmed, far
// below the megabytes a page could send, which are refused before any work is done on them.
inline constexpr std::size_t kLongestName = 4 * kLongestFileName;

// The most table text one "list" reply carries; the entries past it are listed with empty text,
// so that no library, however large, can make the program hold more than this for the page.
inline constexpr std::uintmax_t kListedText = std::uintmax_t(64) << 20;

// Why a text larger than that is not written: it could never be read back.
inline std::string tooLarge() { return std::strerror(EFBIG); }

}  // namespace tw
