#pragma once
// Version texts as feeds and the program write them, compared the way appcasts' authors expect
// of the update framework: split into groups of digits and of letters at every other character,
// and compared group by group. No spelling is refused: "61 (beta)", "2.0-1" and a number of any
// length are all versions.

#include <compare>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tw::updates {

struct Version {
  enum class Kind { number, letters, separator };
  struct Group {
    Kind kind;
    std::string text;  // digits without leading zeros; letters in lower case
  };

  std::string text;  // as written, without surrounding white space; long ones shortened
  std::vector<Group> groups;

  // The version written in the text; none for a text that is empty or only white space. An
  // initial "v" before a digit, and anything from a "+" on (build metadata), count for nothing.
  static std::optional<Version> parse(std::string_view text);

  // Group by group: numbers as numbers ("1.10" > "1.9"), letters alphabetically ("alpha" <
  // "beta" < "rc"), separators for nothing but the division ("2.0-1" equals "2.0.1"). Where the
  // groups differ in kind, letters are older than a number ("1.0b" < "1.0.1"). Where one side
  // ends, the other's further zeros count for nothing ("1.0" equals "1.0.0"); then letters mean a pre-release, older ("1.0b1" < "1.0",
  // "61 (beta)" < "61"), and a number a newer version ("1.0" < "1.0.1").
  friend std::weak_ordering operator<=>(const Version& a, const Version& b);
  friend bool operator==(const Version& a, const Version& b) { return (a <=> b) == 0; }
};

// A release as the program compares it: the version people read and, where one is given, a build
// number. The program's own, or an item's (whose version people read is its build number when the
// feed gives no other).
struct Release {
  Version version;
  std::optional<Version> build;

  // The versions people read first; the build numbers decide between equal ones where both sides
  // give one.
  friend std::weak_ordering operator<=>(const Release& a, const Release& b);
};

using Ours = Release;

}  // namespace tw::updates
