/*
 * Turns a table name into the file name it is stored under, and sorts names already on disk by
 * their ending. Nothing here touches the file system or keeps state between calls. A name goes
 * through fixed steps: bound, drop a known ending, compose, replace characters, trim, add
 * ".pinball". Composing comes before replacing so that the break iterator sees the final
 * characters, and trimming comes last so that what is left of the ends decides whether a name
 * remains at all.
 */
#include "storage/names.h"

#include <unicode/brkiter.h>
#include <unicode/normalizer2.h>
#include <unicode/unistr.h>

#include <memory>

#include "storage/limits.h"

namespace tw {

namespace {

bool forbidden(UChar32 c) {
  switch (c) {
    case u'/': case u':': case u'\\': case u'?': case u'|': case u'*': case u'"': case u'<':
    case u'>':
      return true;
    default:
      return false;
  }
}

// Only the first code point of a character is tested against this list. That covers CR LF too: the
// iterator keeps the pair together, so it becomes one dash, not two.
bool lineBreak(UChar32 c) {
  switch (c) {
    case 0x0A: case 0x0B: case 0x0C: case 0x0D: case 0x85: case 0x2028: case 0x2029:
      return true;
    default:
      return false;
  }
}

// A slash or a NUL would make the name mean another path than the one answered, even where a
// combining mark or a prepended character hides it inside a larger character.
bool breaksPath(const icu::UnicodeString& character) {
  return character.indexOf(UChar(u'/')) >= 0 || character.indexOf(UChar(0)) >= 0;
}

bool replaced(const icu::UnicodeString& character) {
  UChar32 first = character.char32At(0);
  bool single = character.length() == U16_LENGTH(first);
  return (single && forbidden(first)) || lineBreak(first) || breaksPath(character);
}

icu::UnicodeString replaceCharacters(const icu::UnicodeString& text) {
  UErrorCode status = U_ZERO_ERROR;
  std::unique_ptr<icu::BreakIterator> characters(
      icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
  if (U_FAILURE(status)) return text;
  characters->setText(text);
  icu::UnicodeString out;
  for (int32_t start = characters->first(), end = characters->next(); end != icu::BreakIterator::DONE;
       start = end, end = characters->next()) {
    icu::UnicodeString character(text, start, end - start);
    if (replaced(character)) out.append(UChar(u'-'));
    else out.append(character);
  }
  return out;
}

// A name made of nothing but spaces and dots comes out empty, which tableFileName answers with
// nothing.
icu::UnicodeString trim(const icu::UnicodeString& text) {
  auto trimmed = [](UChar c) { return c == u' ' || c == u'.'; };
  int32_t start = 0, end = text.length();
  while (start < end && trimmed(text[start])) ++start;
  while (end > start && trimmed(text[end - 1])) --end;
  return icu::UnicodeString(text, start, end - start);
}

}  // namespace

bool plainName(std::string_view name) {
  return !name.empty() && name != "." && name != ".." && name.find('/') == std::string_view::npos &&
         name.find('\0') == std::string_view::npos;
}

std::string extension(const std::filesystem::path& entry) {
  auto name = entry.filename().string();
  auto dot = name.rfind('.');
  // A leading dot counts: ".pinball" has the extension "pinball", where std::filesystem would
  // report none.
  return dot == std::string::npos ? std::string() : name.substr(dot + 1);
}

bool isTable(const std::filesystem::path& entry) {
  auto kind = extension(entry);
  // The comparison is exact, so "A.PINBALL" is not a table.
  return kind == "pinball" || kind == "kickrail";
}

namespace {

std::optional<icu::UnicodeString> nfc(std::string_view text) {
  UErrorCode status = U_ZERO_ERROR;
  const icu::Normalizer2* normalizer = icu::Normalizer2::getNFCInstance(status);
  auto unicode = icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), int32_t(text.size())));
  if (U_SUCCESS(status)) unicode = normalizer->normalize(unicode, status);
  if (U_FAILURE(status)) return std::nullopt;
  return unicode;
}

}  // namespace

std::string composed(std::string_view text) {
  std::string out;
  if (auto unicode = nfc(text)) unicode->toUTF8String(out);
  return out;
}

std::optional<std::string> tableFileName(std::string_view name) {
  if (name.size() > kLongestName) return std::nullopt;
  // One ending at most is dropped: "A.pinball.kickrail" is stored as "A.pinball.pinball".
  if (name.ends_with(".kickrail")) name.remove_suffix(9);
  else if (name.ends_with(".pinball")) name.remove_suffix(8);

  auto normalised = nfc(name);
  if (!normalised) return std::nullopt;
  auto text = trim(replaceCharacters(*normalised));
  if (text.isEmpty()) return std::nullopt;
  std::string out;
  text.toUTF8String(out);
  return out + ".pinball";
}

}  // namespace tw
