#include "platform/glib/words.h"

#include <libintl.h>

#include <string_view>

namespace tw::glib {

namespace {

constexpr const char* kDomain = "tiltwick";

}  // namespace

void useCatalogs(const std::filesystem::path& folder) {
  bindtextdomain(kDomain, folder.c_str());
  bind_textdomain_codeset(kDomain, "UTF-8");
}

const char* words(const char* english) { return dgettext(kDomain, english); }

// The catalog's header says which language gettext chose, from LANGUAGE, LC_ALL, LC_MESSAGES
// and LANG as it reads them, so the page can follow the very same choice.
std::string language() {
  std::string_view header = dgettext(kDomain, "");
  constexpr std::string_view key = "Language: ";
  auto at = header.find(key);
  if (at == header.npos) return "en";
  auto value = header.substr(at + key.size());
  std::string tag(value.substr(0, value.find('\n')));
  for (auto& c : tag)
    if (c == '_') c = '-';
  return tag.empty() ? "en" : tag;
}

}  // namespace tw::glib
