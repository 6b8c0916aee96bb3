#include "app/resources.h"

namespace tw {

std::filesystem::path resourceFolder(const std::optional<std::filesystem::path>& override,
                                     const std::filesystem::path& program) {
  if (override && !override->empty()) return *override;
  auto here = program.parent_path();
  std::error_code ec;
  if (std::filesystem::exists(here / "web", ec)) return here;
  return here.parent_path() / "share" / "tiltwick";
}

}  // namespace tw
