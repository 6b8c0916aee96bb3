#include "app/app.h"
#include "storage/limits.h"
#include "storage/names.h"

namespace tw {

// A self-test run keeps both folders in its output folder and carries nothing over into them.
std::filesystem::path App::locateSupport() {
  auto folder = selfTest ? selfTest->out() : carriedSupport();
  files.sweep(folder);
  return folder;
}

std::filesystem::path App::locateTables() {
  auto folder = selfTest ? selfTest->out() / "Tables" : carriedTables();
  // The folder may hold any number of entries: it is swept off the main loop.
  ports_.library.post([&files = files, folder] { files.sweep(folder); });
  return folder;
}

std::filesystem::path App::carriedSupport() {
  auto folder = files.dataHome() / "Tiltwick";
  auto former = files.dataHome() / "Kickrail";
  if (!files.exists(folder) && files.exists(former)) (void)files.copy(former, folder);
  return folder;
}

std::filesystem::path App::carriedTables() {
  auto folder = support() / "Tables";
  auto legacy = files.home() / "Pinball" / "Tables";
  if (!files.exists(folder) && files.exists(legacy)) {
    (void)files.createFolders(folder);
    for (const auto& entry : files.list(legacy).value_or(std::vector<std::filesystem::path>{})) {
      if (isTable(entry)) (void)files.copy(entry, folder / entry.filename());
    }
  }
  return folder;
}

std::optional<std::filesystem::path> App::fileURL(const std::string& name) {
  auto file = tableFileName(name);
  if (!file) return std::nullopt;
  return tables() / *file;
}

// A file name as "list" gives it names that very entry, even where the name rule would write it
// otherwise ("Q: A.pinball" is not "Q- A.pinball"), so no command lands on a look-alike.
std::optional<std::filesystem::path> App::entryNamed(const std::string& name) {
  if (name.size() > kLongestFileName || !plainName(name) || !isTable(name)) return std::nullopt;
  return tables() / name;
}

}  // namespace tw
