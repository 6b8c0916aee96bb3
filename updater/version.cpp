#include "updater/version.h"

#include <charconv>

namespace tw::updates {

namespace {

std::string_view trim(std::string_view s) {
  constexpr std::string_view space = " \t\r\n";
  auto first = s.find_first_not_of(space);
  if (first == std::string_view::npos) return {};
  return s.substr(first, s.find_last_not_of(space) - first + 1);
}

}  // namespace

std::optional<Version> Version::parse(std::string_view text) {
  text = trim(text);
  Version v{std::string(text), {}};
  while (true) {
    auto dot = text.find('.');
    auto part = text.substr(0, dot);
    std::uint64_t n = 0;
    auto [end, ec] = std::from_chars(part.data(), part.data() + part.size(), n);
    if (part.empty() || ec != std::errc() || end != part.data() + part.size()) return std::nullopt;
    v.parts.push_back(n);
    if (dot == std::string_view::npos) return v;
    text.remove_prefix(dot + 1);
  }
}

std::strong_ordering operator<=>(const Version& a, const Version& b) {
  auto n = std::max(a.parts.size(), b.parts.size());
  for (size_t i = 0; i < n; ++i) {
    auto x = i < a.parts.size() ? a.parts[i] : 0;
    auto y = i < b.parts.size() ? b.parts[i] : 0;
    if (auto c = x <=> y; c != 0) return c;
  }
  return std::strong_ordering::equal;
}

}  // namespace tw::updates
