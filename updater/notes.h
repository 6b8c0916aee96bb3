#pragma once
// Release notes as the dialog shows them: Pango markup made from the feed's HTML or plain text,
// so that nothing in them runs, loads or navigates. What the notes mean to show is kept: emphasis,
// headings, paragraphs, lists, code and web links, which open only when clicked.

#include <string>
#include <string_view>

namespace tw::updates {

// Whether a link leads to a web page. The feed decides where links lead, so only those are opened.
bool webAddress(std::string_view link);

// The markup for notes written in HTML (UTF-8), at most about `most` characters of their text.
std::string htmlNotes(std::string_view html, std::size_t most = 20000);

// The markup for notes in plain text.
std::string plainNotes(std::string_view text, std::size_t most = 20000);

}  // namespace tw::updates
