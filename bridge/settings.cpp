#include <algorithm>
#include <charconv>
#include <functional>
#include <vector>
#include <string_view>

#include "bridge/settings.h"

#include "bridge/args.h"
#include "storage/json.h"
#include "storage/limits.h"

namespace tw {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// Some editors start a file with a byte order mark; it is no part of the settings text.
std::string_view withoutMark(std::string_view text) {
  if (text.starts_with(kByteOrderMark)) text.remove_prefix(kByteOrderMark.size());
  return text;
}

// Whether the page can take the text as it is: JSON to its own parser, or nothing at all to lose.
bool usable(std::string_view text) {
  bool blank = text.find_first_not_of(" \t\r\n") == std::string_view::npos;
  return blank || pageParses(text);
}

constexpr std::string_view kAside = ".unreadable";

fs::path asideName(const fs::path& file, std::uintmax_t n) {
  auto name = file.filename().string() + std::string(kAside);
  if (n > 1) name += "-" + std::to_string(n);
  return file.parent_path() / name;
}

// The number of a copy kept aside for the file ("settings.json.unreadable" is 1), or 0 for
// another name.
std::uintmax_t asideNumber(const fs::path& file, const fs::path& entry) {
  auto prefix = file.filename().string() + std::string(kAside);
  auto name = entry.filename().string();
  if (!name.starts_with(prefix)) return 0;
  std::string_view rest = std::string_view(name).substr(prefix.size());
  if (rest.empty()) return 1;
  std::uintmax_t n = 0;
  if (!rest.starts_with('-') || rest.size() < 2 || rest[1] == '0') return 0;
  auto [end, ec] = std::from_chars(rest.data() + 1, rest.data() + rest.size(), n);
  return ec == std::errc() && end == rest.data() + rest.size() && n > 1 ? n : 0;
}

// A message's sentence without its full stop, to go on after a semicolon.
std::string clause(std::string text) {
  if (text.ends_with('.')) text.pop_back();
  return text;
}

}  // namespace

Settings::Settings(Files& files, Shell& shell, Page& page, Folder& support, Folder& file)
    : files_(files), shell_(shell), page_(page), support_(support), file_(file) {}

void Settings::get(Reply reply) {
  auto text = files_.read(file_(), kLargestText);
  reply.value(text ? std::string(withoutMark(*text)) : "{}");
}

void Settings::set(const Message& msg, Reply reply) {
  auto text = arg<Text>(msg, "json");
  if (text && text->view().size() > kLargestText) return reply.error(tooLarge());
  if (auto made = files_.createFolders(support_()); !made) return reply.error(made.error());
  // A settings file that is a link, into a folder of dotfiles say, stays one: what it leads to
  // is written.
  auto file = files_.resolved(file_());
  if (auto kept = keepUnreadable(file); !kept) return reply.error(kept.error());
  auto view = text ? text->view() : "{}";
  if (auto written = files_.write(file, view); !written) return reply.error(written.error());
  written_ = std::hash<std::string_view>{}(view);
  reply.value(true);
}

// Settings the page could not be given are kept under a name of their own before they are
// replaced: one stray byte must not cost the player every high score. The page is told. What
// this run wrote itself is the page's own text, whatever it holds.
Result<void> Settings::keepUnreadable(const fs::path& file) {
  if (!files_.exists(file)) return {};
  auto quoted = "“" + file.filename().string() + "”";
  if (!files_.isFile(file)) {
    shell_.log("Tiltwick: the settings file " + quoted +
                     " is not a regular file, so it is neither read nor kept");
    return {};
  }
  auto text = files_.read(file, kLargestText);
  if (text && (written_ == std::hash<std::string_view>{}(*text) || usable(withoutMark(*text))))
    return {};
  auto why = text ? "the settings in " + quoted + " are not JSON the page can read" : clause(text.error());
  auto aside = keptAside(file);
  if (!aside) return Failure(aside.error());
  auto name = aside->filename().string(), folder = file.parent_path().string();
  shell_.log("Tiltwick: " + why + "; the file was kept as “" + name + "” in “" + folder + "”");
  page_.settingsKept(name, folder);
  return {};
}

// The copy of the file kept aside: one kept already with the same bytes (a run cut short before
// its write), else a new one numbered after every other.
Result<fs::path> Settings::keptAside(const fs::path& file) {
  std::uintmax_t last = 0;
  for (const auto& entry : files_.list(file.parent_path()).value_or(std::vector<fs::path>{})) {
    auto n = asideNumber(file, entry);
    if (n && files_.same(file, entry)) return entry;
    last = std::max(last, n);
  }
  for (auto n = last + 1;; ++n) {
    auto aside = asideName(file, n);
    auto kept = files_.link(file, aside);
    if (kept) return aside;
    if (!files_.exists(aside)) return Failure(kept.error());  // else another took the name
  }
}

}  // namespace tw
