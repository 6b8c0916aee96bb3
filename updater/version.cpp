#include "updater/version.h"

#include <algorithm>

#include "platform/text.h"

namespace tw::updates {

namespace {

constexpr std::size_t kLongest = 256;  // a version is a few characters; more is compared cut

std::string_view trim(std::string_view s) {
  constexpr std::string_view space = " \t\r\n";
  auto first = s.find_first_not_of(space);
  if (first == std::string_view::npos) return {};
  return s.substr(first, s.find_last_not_of(space) - first + 1);
}

bool digit(char c) { return c >= '0' && c <= '9'; }
bool separator(char c) {
  auto u = static_cast<unsigned char>(c);
  return u < 0x80 && !digit(c) && !((c | 0x20) >= 'a' && (c | 0x20) <= 'z');
}
Version::Kind kind(char c) {
  return digit(c) ? Version::Kind::number : separator(c) ? Version::Kind::separator : Version::Kind::letters;
}

std::vector<Version::Group> split(std::string_view text) {
  std::vector<Version::Group> out;
  while (!text.empty()) {
    auto k = kind(text.front());
    std::size_t n = 1;
    if (k != Version::Kind::separator)
      while (n < text.size() && kind(text[n]) == k) ++n;
    std::string group(text.substr(0, n));
    text.remove_prefix(n);
    if (k == Version::Kind::number) group.erase(0, std::min(group.find_first_not_of('0'), group.size() - 1));
    if (k == Version::Kind::letters)
      for (auto& c : group) c = char(c >= 'A' && c <= 'Z' ? c | 0x20 : c);
    // Separators only divide: weighed at all, they would rank one way against a number beside
    // them and be skipped at the end, and the order would no longer hold across three versions.
    if (k != Version::Kind::separator) out.push_back({k, std::move(group)});
  }
  return out;
}

// Numbers of any length, as digits without leading zeros.
std::weak_ordering numbers(const std::string& a, const std::string& b) {
  if (auto c = a.size() <=> b.size(); c != 0) return c;
  return a.compare(b) <=> 0;
}

// The rank of a kind where two groups differ in kind: the higher is the newer.
int rank(Version::Kind k) { return k == Version::Kind::letters ? 0 : 1; }

bool ignorable(const Version::Group& g) { return g.kind == Version::Kind::number && g.text == "0"; }

// The rest of a version past the end of the other: less when it makes a pre-release, greater
// when a later version, equivalent when it holds only zeros.
std::weak_ordering rest(const std::vector<Version::Group>& groups, std::size_t from) {
  auto next = std::find_if_not(groups.begin() + std::ptrdiff_t(from), groups.end(), ignorable);
  if (next == groups.end()) return std::weak_ordering::equivalent;
  return next->kind == Version::Kind::letters ? std::weak_ordering::less : std::weak_ordering::greater;
}

}  // namespace

std::optional<Version> Version::parse(std::string_view written) {
  written = trim(written);
  if (written.empty()) return std::nullopt;
  Version v{shortened(written, kLongest), {}};
  auto text = std::string_view(v.text);
  if (text.size() > 1 && (text.front() == 'v' || text.front() == 'V') && digit(text[1])) text.remove_prefix(1);
  v.groups = split(text.substr(0, text.find('+')));
  return v;
}

std::weak_ordering operator<=>(const Version& a, const Version& b) {
  auto n = std::min(a.groups.size(), b.groups.size());
  for (std::size_t i = 0; i < n; ++i) {
    const auto &x = a.groups[i], &y = b.groups[i];
    if (x.kind != y.kind) return rank(x.kind) <=> rank(y.kind);
    if (x.kind == Version::Kind::number) {
      if (auto c = numbers(x.text, y.text); c != 0) return c;
    } else if (auto c = x.text.compare(y.text) <=> 0; c != 0) {
      return c;
    }
  }
  if (a.groups.size() > n) return rest(a.groups, n);
  if (b.groups.size() > n) return 0 <=> rest(b.groups, n);
  return std::weak_ordering::equivalent;
}

std::weak_ordering operator<=>(const Release& a, const Release& b) {
  if (auto c = a.version <=> b.version; c != 0 || !a.build || !b.build) return c;
  return *a.build <=> *b.build;
}

}  // namespace tw::updates
