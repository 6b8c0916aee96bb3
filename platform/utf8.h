#pragma once
// Whether text is UTF-8, and making it so: the rule the logic and the backends share for text
// from outside, a file name or a feed.

#include <string>
#include <string_view>

namespace tw {

// Whether the bytes are well-formed UTF-8.
bool isUtf8(std::string_view text);

// The bytes as UTF-8, each ill-formed sequence replaced by U+FFFD.
std::string toUtf8(std::string_view text);

}  // namespace tw
