#pragma once
// Whether the page's own parser, JSON.parse, takes a text: it is stricter than the library's on
// some texts (a NUL after the value, a byte order mark, a second one) and looser on others (an
// escape of half a surrogate pair, a number too large for a double), and the page is the judge.

#include <string_view>

namespace tw {

// The text is UTF-8, as the page is handed it.
bool pageParses(std::string_view text);

}  // namespace tw
