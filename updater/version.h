#pragma once
// Version numbers as feeds and the program write them: numbers separated by dots.

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tw::updates {

struct Version {
  std::string text;                  // as written, without surrounding white space
  std::vector<std::uint64_t> parts;  // "1.10.2" is {1, 10, 2}

  // The version written in the text; none unless it is numbers separated by single dots.
  static std::optional<Version> parse(std::string_view text);

  // Number by number, a missing number counting as 0: "1.2" equals "1.2.0" and is older than
  // "1.10".
  friend std::strong_ordering operator<=>(const Version& a, const Version& b);
  friend bool operator==(const Version& a, const Version& b) { return (a <=> b) == 0; }
};

}  // namespace tw::updates
