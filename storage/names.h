#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace tw {

// The file name a table name is stored under ("My Table" → "My Table.pinball"), or nothing when
// no usable name is left after cleaning.
std::optional<std::string> tableFileName(std::string_view name);

// The text after the last dot of an entry's name, without the dot; empty when there is no dot.
std::string extension(const std::filesystem::path& entry);

}  // namespace tw
