#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace tw {

// The file name a table name is stored under ("My Table" → "My Table.pinball"), or nothing when
// no usable name is left after cleaning or the name is far longer than any file name.
std::optional<std::string> tableFileName(std::string_view name);

// The UTF-8 text in Unicode Normalization Form C, so that canonically equivalent names compare
// equal.
std::string composed(std::string_view text);

// Whether the name can only mean an entry directly inside a folder: no separator, no NUL, not
// "." or "..".
bool plainName(std::string_view name);

// The text after the last dot of an entry's name, without the dot; empty when there is no dot.
std::string extension(const std::filesystem::path& entry);

// Whether the entry's name says it is a table: its extension is "pinball" or the older "kickrail".
bool isTable(const std::filesystem::path& entry);

}  // namespace tw
