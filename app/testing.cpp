/*
 * Divides the command line between the self-test and the application: one function reads the two
 * self-test paths, one strips the flag with its arguments, and one finds the first option in what
 * is left.
 */
#include <algorithm>

#include "app/app.h"

namespace tw {

namespace {

constexpr std::string_view kSelfTest = "--selftest";

}  // namespace

std::optional<Testing> parseTesting(const std::vector<std::string>& args,
                                    const std::filesystem::path& cwd) {
  auto flag = std::find(args.begin(), args.end(), kSelfTest);
  // The three include the flag itself; without a flag the distance is 0.
  if (std::distance(flag, args.end()) < 3) return std::nullopt;
  return Testing{cwd / flag[1], cwd / flag[2]};
}

std::vector<std::string> withoutSelfTest(std::vector<std::string> args) {
  for (auto flag = std::find(args.begin(), args.end(), kSelfTest); flag != args.end();
       flag = std::find(flag, args.end(), kSelfTest))
    flag = args.erase(flag, flag + std::min<std::ptrdiff_t>(3, std::distance(flag, args.end())));
  return args;
}

std::optional<std::string> unknownOption(const std::vector<std::string>& args) {
  // Starts after the program's own name; a lone "-" is not an option.
  for (std::size_t i = 1; i < args.size() && args[i] != "--"; ++i)
    if (args[i].size() > 1 && args[i][0] == '-') return args[i];
  return std::nullopt;
}

}  // namespace tw
