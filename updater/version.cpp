#include "updater/version.h"

#include <algorithm>
#include <charconv>

namespace tw::updates {

namespace {

constexpr std::size_t kLongest = 100;  // a version is a few characters; more is not one

std::string_view trim(std::string_view s) {
  constexpr std::string_view space = " \t\r\n";
  auto first = s.find_first_not_of(space);
  if (first == std::string_view::npos) return {};
  return s.substr(first, s.find_last_not_of(space) - first + 1);
}

bool digit(char c) { return c >= '0' && c <= '9'; }
bool letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool separator(char c) { return c == '.' || c == '-' || c == '_' || c == '~' || c == ' '; }

// The number at the start of the text, taken off it.
std::optional<std::uint64_t> number(std::string_view& text) {
  std::uint64_t n = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
  if (end == text.data() || ec != std::errc()) return std::nullopt;
  text.remove_prefix(std::size_t(end - text.data()));
  return n;
}

// The suffix after the numbers: runs of letters and of digits, separators between them.
std::optional<std::vector<Version::Tag>> suffix(std::string_view text) {
  std::vector<Version::Tag> tags;
  while (!text.empty()) {
    if (separator(text.front())) {
      text.remove_prefix(1);
    } else if (digit(text.front())) {
      auto n = number(text);
      if (!n) return std::nullopt;
      tags.emplace_back(*n);
    } else if (letter(text.front())) {
      std::string word;
      while (!text.empty() && letter(text.front())) {
        word += char(text.front() | 0x20);
        text.remove_prefix(1);
      }
      tags.emplace_back(std::move(word));
    } else {
      return std::nullopt;
    }
  }
  return tags;
}

}  // namespace

std::optional<Version> Version::parse(std::string_view text) {
  text = trim(text);
  if (text.size() > kLongest) return std::nullopt;
  Version v{std::string(text), {}, {}};
  if (!text.empty() && (text.front() == 'v' || text.front() == 'V')) text.remove_prefix(1);
  text = text.substr(0, text.find('+'));
  while (true) {
    auto n = number(text);
    if (!n) return std::nullopt;
    v.parts.push_back(*n);
    if (text.size() < 2 || text[0] != '.' || !digit(text[1])) break;
    text.remove_prefix(1);
  }
  // "1.0 beta", "1.0-rc.1" and "1.0b" alike: a suffix starts with a word, and ends in no
  // separator ("1." and "1.0-" are not versions).
  auto word = text.substr(!text.empty() && separator(text.front()));
  if (!text.empty() && (word.empty() || !letter(word.front()) || separator(text.back())))
    return std::nullopt;
  auto tags = suffix(text);
  if (!tags) return std::nullopt;
  v.pre = std::move(*tags);
  return v;
}

std::weak_ordering operator<=>(const Version& a, const Version& b) {
  auto n = std::max(a.parts.size(), b.parts.size());
  for (std::size_t i = 0; i < n; ++i) {
    auto x = i < a.parts.size() ? a.parts[i] : 0;
    auto y = i < b.parts.size() ? b.parts[i] : 0;
    if (auto c = x <=> y; c != 0) return c;
  }
  if (a.pre.empty() != b.pre.empty())
    return a.pre.empty() ? std::weak_ordering::greater : std::weak_ordering::less;
  // A number sorts before letters: the variant's index says which it holds.
  return std::lexicographical_compare_three_way(a.pre.begin(), a.pre.end(), b.pre.begin(),
                                                b.pre.end(), [](const Version::Tag& x, const Version::Tag& y) {
                                                  return std::weak_ordering(x <=> y);
                                                });
}

}  // namespace tw::updates
