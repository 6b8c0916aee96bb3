#include "app/resources.h"

namespace tw {

std::filesystem::path resourceFolder(const std::optional<std::filesystem::path>& override,
                                     const std::filesystem::path& program) {
  // The page's location is made from this folder, and only an absolute one makes a location.
  std::error_code ec;
  if (override && !override->empty()) return std::filesystem::absolute(*override, ec);
  auto here = program.parent_path();
  if (std::filesystem::exists(here / "web", ec)) return here;
  return here.parent_path() / "share" / "tiltwick";
}

}  // namespace tw
