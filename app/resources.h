#pragma once

#include <filesystem>
#include <optional>

namespace tw {

// The folder that holds "web": the override if given, else beside the program (a build tree)
// or in the install prefix's share folder.
std::filesystem::path resourceFolder(const std::optional<std::filesystem::path>& override,
                                     const std::filesystem::path& program);

}  // namespace tw
