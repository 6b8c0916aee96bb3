#include <algorithm>

#include "app/app.h"

namespace tw {

std::optional<Testing> parseTesting(const std::vector<std::string>& args,
                                    const std::filesystem::path& cwd) {
  auto flag = std::find(args.begin(), args.end(), "--selftest");
  if (std::distance(flag, args.end()) < 3) return std::nullopt;
  return Testing{cwd / flag[1], cwd / flag[2]};
}

std::vector<std::string> withoutSelfTest(std::vector<std::string> args) {
  auto flag = std::find(args.begin(), args.end(), "--selftest");
  args.erase(flag, flag + std::min<std::ptrdiff_t>(3, std::distance(flag, args.end())));
  return args;
}

}  // namespace tw
