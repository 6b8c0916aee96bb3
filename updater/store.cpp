/*
 * Reads and writes the updater's settings and records in two GLib key files. Choices go through
 * glib::loadDefaults, which can yield no file, so those functions check it first; records go
 * through glib::loadState and glib::saveState. Each setter loads the file, changes its own keys
 * and writes the whole file back, so the other entries survive. No values are held here between
 * calls.
 */
#include "updater/store.h"

#include <glib/gstdio.h>

#include <cstdint>

#include "platform/glib/state.h"
#include "updater/feed.h"

namespace tw::updates {

namespace {

constexpr const char* kDefaults = "Defaults";
constexpr const char* kAutomatic = "CheckForUpdatesAutomatically";
constexpr const char* kState = "Updates";
constexpr const char* kLast = "LastCheck";
constexpr const char* kStarts = "Starts";
constexpr const char* kSkipped = "SkippedVersion";
constexpr const char* kSkippedBuild = "SkippedBuild";
constexpr const char* kChannels = "UpdateChannels";
constexpr const char* kGroup = "RolloutGroup";

}  // namespace

std::optional<bool> automaticChecks() {
  auto file = glib::loadDefaults();
  if (!file) return false;
  glib::Own<GError> error;
  bool on = g_key_file_get_boolean(file->get(), kDefaults, kAutomatic, glib::out(error));
  // A missing key and a value that is not a boolean both set the error, and the returned false
  // alone could not tell them from a stored "false".
  if (error) return std::nullopt;
  return on;
}

void setAutomaticChecks(bool on) {
  auto file = glib::loadDefaults();
  if (!file) return;
  g_key_file_set_boolean(file->get(), kDefaults, kAutomatic, on);
  auto path = glib::defaultsPath();
  auto folder = glib::own(g_path_get_dirname(path.c_str()));
  // Saving does not create missing folders, so the folder has to exist first.
  g_mkdir_with_parents(folder.get(), 0700);
  g_key_file_save_to_file(file->get(), path.c_str(), nullptr);
}

std::vector<std::string> channels() {
  auto file = glib::loadDefaults();
  if (!file) return {};
  glib::Own<gchar*> list(g_key_file_get_string_list(file->get(), kDefaults, kChannels, nullptr, nullptr));
  std::vector<std::string> out;
  // The list is null when the key is absent. Empty entries are dropped: "beta;;nightly;" gives two
  // channels.
  for (auto** c = list.get(); c && *c; ++c)
    if (**c) out.emplace_back(*c);
  return out;
}

int rolloutGroup() {
  auto file = glib::loadState();
  glib::Own<GError> error;
  auto group = g_key_file_get_int64(file.get(), kState, kGroup, glib::out(error));
  // A missing, unreadable or out-of-range group is drawn again and saved, so later calls return
  // the same one.
  if (!error && group >= 0 && group < kRolloutGroups) return int(group);
  group = g_random_int_range(0, kRolloutGroups);
  g_key_file_set_int64(file.get(), kState, kGroup, group);
  glib::saveState(file.get());
  return int(group);
}

std::optional<std::int64_t> lastCheck() {
  auto file = glib::loadState();
  glib::Own<GError> error;
  auto when = g_key_file_get_int64(file.get(), kState, kLast, glib::out(error));
  if (error) return std::nullopt;
  return when;
}

// Controller::check calls this before it fetches, so a failed check also puts off the next
// automatic one.
void setLastCheck(std::int64_t when) {
  auto file = glib::loadState();
  g_key_file_set_int64(file.get(), kState, kLast, when);
  glib::saveState(file.get());
}

std::int64_t countStart() {
  auto file = glib::loadState();
  auto starts = g_key_file_get_int64(file.get(), kState, kStarts, nullptr);
  // An absent count reads as 0 and becomes 1, as does a negative one; the largest value stays put
  // instead of overflowing.
  starts = starts < 0 ? 1 : starts < INT64_MAX ? starts + 1 : starts;
  g_key_file_set_int64(file.get(), kState, kStarts, starts);
  glib::saveState(file.get());
  return starts;
}

std::optional<Release> skipped() {
  auto file = glib::loadState();
  auto text = glib::own(g_key_file_get_string(file.get(), kState, kSkipped, nullptr));
  // Without a version that parses nothing counts as skipped, whatever build is stored.
  auto version = Version::parse(text ? text.get() : "");
  if (!version) return std::nullopt;
  auto build = glib::own(g_key_file_get_string(file.get(), kState, kSkippedBuild, nullptr));
  return Release{std::move(*version), Version::parse(build ? build.get() : "")};
}

void setSkipped(const Release& release) {
  auto file = glib::loadState();
  g_key_file_set_string(file.get(), kState, kSkipped, release.version.text.c_str());
  // A build left from an earlier skip must go, or skipped() would pair it with the new version.
  if (release.build) g_key_file_set_string(file.get(), kState, kSkippedBuild, release.build->text.c_str());
  else g_key_file_remove_key(file.get(), kState, kSkippedBuild, nullptr);
  glib::saveState(file.get());
}

}  // namespace tw::updates
