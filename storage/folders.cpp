/*
 * Works out where support files and tables live, and maps a table name to its file. A test run
 * uses its output folder; otherwise content from an earlier folder is copied over when the current
 * one does not exist yet.
 */
#include "app/app.h"
#include "storage/names.h"

namespace tw {

std::filesystem::path App::locateSupport() {
  if (testing) return testing->out;
  auto folder = files.dataHome() / "Tiltwick";
  auto former = files.dataHome() / "Kickrail";
  if (!files.exists(folder) && files.exists(former)) (void)files.copy(former, folder);
  return folder;
}

std::filesystem::path App::locateTables() {
  if (testing) return testing->out / "Tables";
  auto folder = support() / "Tables";
  auto legacy = files.home() / "Pinball" / "Tables";
  // Once the folder exists nothing is copied again, so a table deleted from it does not come back.
  if (files.exists(folder) || !files.exists(legacy)) return folder;
  (void)files.createFolders(folder);
  for (const auto& entry : files.list(legacy).value_or(std::vector<std::filesystem::path>{})) {
    auto kind = extension(entry);
    if (kind == "pinball" || kind == "kickrail") (void)files.copy(entry, folder / entry.filename());
  }
  return folder;
}

std::optional<std::filesystem::path> App::fileURL(const std::string& name) {
  auto file = tableFileName(name);
  if (!file) return std::nullopt;
  return tables() / *file;
}

}  // namespace tw
