#include <functional>
#include <string_view>

#include "bridge/settings.h"

#include "bridge/args.h"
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

// Whether the page can take the text as it is: JSON, or nothing at all to lose.
bool usable(std::string_view text) {
  bool blank = text.find_first_not_of(" \t\r\n") == std::string_view::npos;
  return blank || Value::accept(text.begin(), text.end());
}

fs::path asideName(const fs::path& file, int n) {
  auto name = file.filename().string() + ".unreadable";
  if (n > 1) name += "-" + std::to_string(n);
  return file.parent_path() / name;
}

constexpr int kMostKept = 1000;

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
  auto why = text ? "the settings in " + quoted + " are not JSON" : text.error();
  for (int n = 1; n <= kMostKept; ++n) {
    auto aside = asideName(file, n);
    auto kept = files_.link(file, aside);
    if (!kept && files_.exists(aside)) continue;  // an earlier one keeps its name
    if (!kept) return Failure(kept.error());
    auto name = aside.filename().string();
    shell_.log("Tiltwick: " + why + "; the file was kept as “" + name + "”");
    page_.settingsKept(name);
    return {};
  }
  return Failure("The settings in " + quoted + " could not be kept: " + std::to_string(kMostKept) +
                 " older ones are kept already");
}

}  // namespace tw
