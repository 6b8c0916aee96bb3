/*
 * Checks text for well-formed UTF-8 with ICU and repairs it only when that check fails, so good
 * text comes back byte for byte.
 */
#include "platform/utf8.h"

#include <unicode/unistr.h>
#include <unicode/utf8.h>

#include <climits>

namespace tw {

bool isUtf8(std::string_view text) {
  auto* s = reinterpret_cast<const uint8_t*>(text.data());
  int32_t length = int32_t(text.size());
  if (text.size() > INT32_MAX) return false;
  for (int32_t i = 0; i < length;) {
    UChar32 c;
    // U8_NEXT moves i past the sequence it reads and makes c negative when that sequence is
    // ill-formed.
    U8_NEXT(s, i, length, c);
    if (c < 0) return false;
  }
  return true;
}

std::string toUtf8(std::string_view text) {
  if (isUtf8(text)) return std::string(text);
  std::string out;
  icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), int32_t(text.size()))).toUTF8String(out);
  return out;
}

}  // namespace tw
