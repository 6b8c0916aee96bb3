#include "app/app.h"
#include "storage/limits.h"
#include "platform/utf8.h"
#include "storage/names.h"

namespace tw {

namespace fs = std::filesystem;

namespace {

// The path as text without "." and ".." components or a trailing separator.
std::string standard(const fs::path& folder) {
  auto text = folder.lexically_normal().string();
  while (text.size() > 1 && text.back() == '/') text.pop_back();
  return text;
}

}  // namespace

void App::opened(const std::vector<fs::path>& handed) {
  for (const auto& file : handed) {
    if (ready) open(file);
    else waiting.push_back(file);
  }
}

// A name that is not UTF-8 cannot be handed to the page, so such a file is imported afresh; ""
// and "." name the folder itself, refused by the import.
bool App::inLibrary(const fs::path& file) {
  auto name = file.filename().string();
  return plainName(name) && isUtf8(name) &&
         composed(standard(file.parent_path())) == composed(standard(tables()));
}

fs::path App::freeName(const fs::path& file) {
  auto base = toUtf8(file.filename().string());
  if (auto dot = base.rfind('.'); dot != std::string::npos) base.resize(dot);
  auto candidate = tables() / (base + ".pinball");
  for (int counter = 2; files.exists(candidate); ++counter)
    candidate = tables() / (base + " " + std::to_string(counter) + ".pinball");
  return candidate;
}

void App::open(const fs::path& file) {
  auto name = file.filename().string();
  if (!inLibrary(file)) {
    (void)files.createFolders(tables());
    auto target = freeName(file);
    if (auto copied = files.copyFile(file, target, kLargestText); !copied) {
      ports_.shell.log("Tiltwick: " + copied.error());
      return page.fileUnopened(toUtf8(name), copied.error());
    }
    name = target.filename().string();
  }
  page.openFile(name);
}

}  // namespace tw
