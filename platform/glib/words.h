#pragma once
// The program's own texts in the user's language, from its gettext catalog "tiltwick".

#include <filesystem>
#include <string>

namespace tw::glib {

// Reads the catalogs from `folder` (its <language>/LC_MESSAGES/tiltwick.mo) from now on.
void useCatalogs(const std::filesystem::path& folder);

// The text in the user's language, or as given where the catalog has none.
const char* words(const char* english);

// The language of the catalog in use, as a language tag ("de", "pt-BR"); "en" without one.
std::string language();

}  // namespace tw::glib
