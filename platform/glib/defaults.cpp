#include <glib.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string_view>

#include "platform/glib/own.h"
#include "platform/glib/shell.h"
#include "platform/glib/state.h"
#include "platform/text.h"
#include "platform/utf8.h"

namespace tw::glib {

namespace {

constexpr std::size_t kLargest = 256 * 1024;  // a defaults file is a few lines

// Each problem with the file goes to the log once a run, however often the file is read.
void report(const std::string& problem) {
  static std::set<std::string> told;  // read on the main thread only
  if (told.insert(problem).second) logLine("Tiltwick: " + problem);
}

bool parses(const std::string& text) {
  auto probe = own(g_key_file_new());
  return g_key_file_load_from_data(probe.get(), text.data(), text.size(), G_KEY_FILE_NONE, nullptr);
}

// GKeyFile gives up on the whole file at its first bad line; each line is tried on its own so
// that one mistake costs only that line. A bad line is kept as a comment, so that saving the
// file loses none of the user's text.
std::string readable(std::string_view text, const std::string& path) {
  std::string out;
  bool group = false;
  int number = 0;
  while (!text.empty()) {
    auto end = text.find('\n');
    std::string line(text.substr(0, end));
    text.remove_prefix(end == text.npos ? text.size() : end + 1);
    ++number;
    auto first = line.find_first_not_of(" \t\r");
    bool kept = first == line.npos || line[first] == '#';
    if (!kept && line[first] == '[') {
      kept = parses(line);
      group = group || kept;
    } else if (!kept) {
      kept = group && parses("[t]\n" + line);  // a key needs a group above it
    }
    if (!kept)
      report(path + " line " + std::to_string(number) + ", \"" + visibleNuls(shortened(toUtf8(line))) +
             "\", is not \"key=value\" under a \"[group]\"; it is skipped");
    out += kept ? line : "#" + line;
    out += '\n';
  }
  return out;
}

}  // namespace

std::optional<Own<GKeyFile>> loadDefaults() {
  auto path = defaultsPath();
  auto file = own(g_key_file_new());
  std::error_code ec;
  if (!std::filesystem::exists(path, ec) && !ec) return file;
  std::ifstream in(path, std::ios::binary);
  std::string text(kLargest + 1, '\0');
  in.read(text.data(), std::streamsize(text.size()));
  text.resize(std::size_t(in.gcount()));
  if (!in.eof() || text.size() > kLargest) {
    report(path + (text.size() > kLargest ? " is larger than 256 KiB" : " could not be read") +
           "; the built-in defaults are used");
    return std::nullopt;
  }
  auto kept = readable(text, path);
  constexpr auto keep = GKeyFileFlags(G_KEY_FILE_KEEP_COMMENTS | G_KEY_FILE_KEEP_TRANSLATIONS);
  Own<GError> error;
  if (g_key_file_load_from_data(file.get(), kept.data(), kept.size(), keep, out(error))) return file;
  report(path + " could not be read (" + error->message + "); the built-in defaults are used");
  return std::nullopt;
}

std::optional<std::string> KeyFileDefaults::text(const std::string& key) {
  auto file = loadDefaults();
  if (!file) return {};
  auto value = own(g_key_file_get_string(file->get(), "Defaults", key.c_str(), nullptr));
  if (!value) return {};
  return std::string(value.get());
}

std::string defaultsPath() {
  auto path = own(g_build_filename(g_get_user_config_dir(), "Tiltwick", "defaults.ini", nullptr));
  return path.get();
}

}  // namespace tw::glib
