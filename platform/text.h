#pragma once
// How outside text, a file name above all, is quoted inside a message a person reads.

#include <cstddef>
#include <string>
#include <string_view>

namespace tw {

// The text as a message quotes it: past `most` bytes its middle gives way to "…", cut on
// character boundaries, so a huge name neither floods the message nor loses its two ends.
inline std::string shortened(std::string_view text, std::size_t most = 96) {
  if (text.size() <= most) return std::string(text);
  auto continuation = [&](std::size_t i) { return (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80; };
  std::size_t head = most * 2 / 3, tail = text.size() - (most - head);
  while (head > 0 && continuation(head)) --head;
  while (tail < text.size() && continuation(tail)) ++tail;
  return std::string(text.substr(0, head)) + "…" + std::string(text.substr(tail));
}

// The text with each NUL shown as "␀", for a channel that would end the text at the first one.
inline std::string visibleNuls(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    if (c == '\0') out += "␀";
    else out += c;
  }
  return out;
}

}  // namespace tw
