#pragma once
// Version numbers as feeds and the program write them: numbers separated by dots, perhaps with a
// pre-release suffix ("1.4b2", "2.0-rc.1") and build metadata after a "+" that counts for nothing.

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace tw::updates {

struct Version {
  // One piece of a pre-release suffix: a number, or a run of letters kept in lower case.
  using Tag = std::variant<std::uint64_t, std::string>;

  std::string text;                  // as written, without surrounding white space
  std::vector<std::uint64_t> parts;  // "1.10.2" is {1, 10, 2}
  std::vector<Tag> pre;              // "1.0-beta.2" and "1.0b2" are {"beta" or "b", 2}

  // The version written in the text; none unless it starts with a number (an initial "v" aside)
  // and the rest is numbers and dots, then at most a suffix of letters, digits and separators.
  static std::optional<Version> parse(std::string_view text);

  // Number by number, a missing number counting as 0: "1.2" equals "1.2.0" and is older than
  // "1.10". Then a pre-release is older than the release it leads to, and two pre-releases
  // compare piece by piece: numbers as numbers, letters alphabetically ("alpha" < "beta" <
  // "rc"), a number before letters, and fewer pieces first ("1.0b" < "1.0b1").
  friend std::weak_ordering operator<=>(const Version& a, const Version& b);
  friend bool operator==(const Version& a, const Version& b) { return (a <=> b) == 0; }
};

// The program's own: the version people read and, if the package gives one, a build number.
struct Ours {
  Version version;
  std::optional<Version> build;
};

}  // namespace tw::updates
