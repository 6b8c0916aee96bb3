#include <unicode/coll.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <system_error>
#include <thread>
#include <utility>

#include "bridge/library.h"

#include "app/app.h"
#include "bridge/args.h"
#include "storage/limits.h"
#include "platform/utf8.h"
#include "storage/names.h"

namespace tw {

namespace fs = std::filesystem;

namespace {

// "Old.kickrail" becomes "Old.pinball": the last extension goes, ".pinball" comes.
fs::path upgraded(const fs::path& entry) {
  auto name = entry.filename().string();
  name.resize(name.size() - extension(entry).size() - 1);
  return entry.parent_path() / (name + ".pinball");
}

// How long the folder must be quiet after a change before the page is told, and the longest a
// change waits while others keep coming, so that a folder that never settles is still followed.
constexpr double kSettle = 0.2, kLongestWait = 3;

// Room for most names' collation keys, so that a key is made in one go.
constexpr std::size_t kKeyRoom = 128;

// The file browser's order: case only breaks ties, digit runs compare by value. Each name's
// collation key is made once, so the sort compares bytes.
void sortByName(std::vector<fs::path>& entries) {
  UErrorCode status = U_ZERO_ERROR;
  // Under the C locale ICU picks en_US_POSIX, whose order is by code point; the root order is
  // what a file browser shows there.
  auto locale = icu::Locale::getDefault();
  if (std::string_view(locale.getName()) == "en_US_POSIX") locale = icu::Locale::getRoot();
  std::unique_ptr<icu::Collator> collator(icu::Collator::createInstance(locale, status));
  if (U_FAILURE(status)) return;
  collator->setAttribute(UCOL_NUMERIC_COLLATION, UCOL_ON, status);
  std::vector<std::pair<std::string, fs::path>> keyed;
  keyed.reserve(entries.size());
  for (auto& entry : entries) {
    auto name = icu::UnicodeString::fromUTF8(entry.filename().string());
    std::string key(kKeyRoom, '\0');
    auto size = collator->getSortKey(name, reinterpret_cast<uint8_t*>(key.data()), int32_t(key.size()));
    if (size > int32_t(key.size())) {
      key.resize(size);
      collator->getSortKey(name, reinterpret_cast<uint8_t*>(key.data()), size);
    }
    key.resize(size);
    keyed.emplace_back(std::move(key), std::move(entry));
  }
  std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  for (size_t i = 0; i < entries.size(); ++i) entries[i] = std::move(keyed[i].second);
}

// Opening a small file costs more than reading it, so the small tables' texts are read on a few
// threads at once, in order, until a budget's worth is read; at most that and a small text per
// thread is held. What is not read ahead (a larger table, one past the budget, one that could not
// be read) is read in turn.
constexpr std::uintmax_t kSmall = 64 << 10;
constexpr unsigned kReaders = 4;

std::vector<std::optional<std::string>> readAhead(Files& files, const std::vector<fs::path>& entries) {
  std::vector<std::optional<std::string>> ahead(entries.size());
  std::atomic<std::size_t> next = 0;
  std::atomic<std::uintmax_t> read = 0;
  auto reader = [&] {
    for (std::size_t i; (i = next++) < entries.size() && read < kListedText;)
      if (auto text = files.read(entries[i], kSmall)) {
        read += text->size();
        ahead[i] = std::move(*text);
      }
  };
  {
    std::vector<std::jthread> readers;
    // Where the system has no thread to spare, the listing reads in turn what was not read ahead.
    try {
      for (unsigned n = 0; n < kReaders; ++n) readers.emplace_back(reader);
    } catch (const std::system_error&) {
    }
  }
  return ahead;
}

// The tables in order, each with its text as read within the reply's budget, handed to `take`
// one at a time; run on the library's worker, where the folder and every file are read.
void listing(Files& files, const fs::path& folder,
             const std::function<void(std::string file, std::string text)>& take) {
  auto none = std::vector<fs::path>{};
  auto entries = files.list(folder).value_or(none);
  bool moved = false;
  for (const auto& entry : entries)
    if (extension(entry) == "kickrail" && !files.exists(upgraded(entry)) && files.isFile(entry))
      moved |= files.move(entry, upgraded(entry)).has_value();
  // Only a move changes what the folder holds: listed again then.
  if (moved) entries = files.list(folder).value_or(none);
  // A name that is not UTF-8 could not come back from the page as the same name; a folder or a
  // link to nothing is no table, whatever its name (a table read ahead is known to be a file).
  std::erase_if(entries, [](const fs::path& e) { return !isTable(e) || !isUtf8(e.filename().string()); });
  sortByName(entries);
  auto ahead = readAhead(files, entries);
  std::uintmax_t left = kListedText;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    if (!ahead[i] && !files.isFile(entries[i])) continue;
    auto most = std::min(kLargestText, left);
    std::string text;
    if (!ahead[i]) text = files.read(entries[i], most).value_or("");
    else if (ahead[i]->size() <= most) text = std::move(*ahead[i]);
    left -= text.size();
    take(entries[i].filename().string(), std::move(text));
  }
}

// The entries as the page's array. Each entry is made in place: a braced list would build every
// pair as an array first.
Value asArray(Files& files, const fs::path& folder) {
  Value out = Value::array();
  listing(files, folder, [&out](std::string file, std::string text) {
    auto& item = out.emplace_back(Value::object());
    item["file"] = std::move(file);
    item["json"] = std::move(text);
  });
  return out;
}

bool escaped(char c) { return c == '"' || c == '\\' || static_cast<unsigned char>(c) < 0x20; }

constexpr std::string_view kFile = "{\"file\":", kJson = ",\"json\":";

// The length of the UTF-8 text as a JSON string, quotes included.
std::size_t quotedSize(std::string_view text) {
  std::size_t size = 2 + text.size();
  for (char c : text)
    if (escaped(c)) size += c == '"' || c == '\\' ? 1 : 5;
  return size;
}

// Appends the UTF-8 text as a JSON string.
void quote(std::string& out, std::string_view text) {
  out += '"';
  for (std::size_t at = 0; at < text.size();) {
    auto plain = std::find_if(text.begin() + at, text.end(), escaped) - text.begin();
    out.append(text, at, plain - at);
    if (std::size_t(plain) == text.size()) break;
    char c = text[plain];
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else {
      char escape[7];
      std::snprintf(escape, sizeof escape, "\\u%04x", static_cast<unsigned>(c));
      out += escape;
    }
    at = plain + 1;
  }
  out += '"';
}

// The same array as its JSON text: WebKit hands a string to the page in milliseconds, where an
// array of 100,000 entries costs it a second of the main loop. Each text is written as it is
// read, so no text is ever held twice.
Value asText(Files& files, const fs::path& folder) {
  std::string out = "[";
  listing(files, folder, [&out](std::string file, std::string text) {
    // The room for the whole entry, its comma and a closing bracket is made first: a long text
    // then grows the reply once, to its size, rather than by doubling it, which would hold its
    // bytes twice meanwhile.
    out.reserve(out.size() + 1 + kFile.size() + quotedSize(file) + kJson.size() + quotedSize(text) + 2);
    if (out.size() > 1) out += ',';
    out += kFile;
    quote(out, file);
    out += kJson;
    quote(out, text);
    out += '}';
  });
  out += ']';
  return Value(std::move(out));
}

bool ascii(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](unsigned char c) { return c < 0x80; });
}

// A name copied from another system may be stored decomposed: a new name canonically equivalent
// to it means that table, not a second one that looks the same. An ASCII name has no other form.
fs::path equivalentEntry(Files& files, const fs::path& target) {
  auto name = target.filename().string();
  for (const auto& entry : files.list(target.parent_path()).value_or(std::vector<fs::path>{})) {
    auto other = entry.filename().string();
    if (!ascii(other) && isTable(entry) && isUtf8(other) && composed(other) == name) return entry;
  }
  return target;
}

}  // namespace

// Answered from the worker once it has read everything; other messages are answered meanwhile.
// A page that asks for it ("as": "text") gets the array as its JSON text.
void App::list(const Message& msg, Reply reply) { list(arg<std::string>(msg, "as") == "text", std::move(reply)); }

void App::list(bool text, Reply reply) { library.list(tables(), text, std::move(reply)); }

Library::Library(Files& files, Serial& worker, Queue& queue, Watcher& watcher, Page& page)
    : files_(files), worker_(worker), queue_(queue), watcher_(watcher), page_(page) {}

void Library::list(const fs::path& folder, bool text, Reply reply) {
  watch(folder);
  worker_.post([&files = files_, &queue = queue_, folder, text, reply = std::move(reply)]() mutable {
    auto value = text ? asText(files, folder) : asArray(files, folder);
    queue.post([reply = std::move(reply), value = std::move(value)]() mutable {
      reply.value(std::move(value));
    });
  });
}

void Library::read(const fs::path& entry, Reply reply) {
  worker_.post([&files = files_, &queue = queue_, entry, reply = std::move(reply)]() mutable {
    auto text = files.isFile(entry) ? files.read(entry, kLargestText) : Result<std::string>(Failure("no such table"));
    queue.post([reply = std::move(reply), text = std::move(text)]() mutable {
      if (text) reply.value(Value(std::move(*text))); else reply.error(text.error());
    });
  });
}

// Tables copied in or taken out by hand reach the page: a burst of changes is told once, as it
// settles.
void Library::watch(const fs::path& folder) {
  if (watch_) return;
  watch_ = watcher_.folder(folder, [this] { changed(); });
}

void Library::changed() {
  queue_.cancel(quiet_);
  quiet_ = queue_.after(kSettle, [this] { tell(); });
  if (!longest_) longest_ = queue_.after(kLongestWait, [this] { tell(); });
}

void Library::tell() {
  queue_.cancel(std::exchange(quiet_, 0));
  queue_.cancel(std::exchange(longest_, 0));
  page_.tablesChanged();
}

void App::save(const Message& msg, Reply reply) {
  auto name = arg<std::string>(msg, "name").value_or("");
  auto target = entryNamed(name);
  if (!target || !files.exists(*target)) target = fileURL(name);
  auto json = arg<Text>(msg, "json");
  bool over = arg<bool>(msg, "over") == true;
  if (!target || !json) return reply.value({{"error", "That name can't be used."}});
  if (ascii(target->filename().string()) || files.exists(*target)) return store(*target, *json, over, std::move(reply));
  // A new name with marks may stand for a table stored decomposed; looking reads the whole folder,
  // on a queue of its own so that no listing holds it up.
  auto id = ++lastSave_;
  saving_.emplace(id, Saving{*target, *json, over, std::move(reply)});
  ports_.names.post([this, &files = files, &queue = ports_.queue, id, target = *target] {
    queue.post([this, id, found = equivalentEntry(files, target)] { saved(id, found); });
  });
}

void App::saved(std::uint64_t id, const fs::path& found) {
  auto node = saving_.extract(id);
  if (node.empty()) return;  // finished at the end of the run
  auto& s = node.mapped();
  store(found, s.json, s.over, std::move(s.reply));
}

// The main loop has ended, so the look-ups are made here, the player's tables written before the
// program goes.
void App::finishSaves() {
  while (!saving_.empty()) {
    auto node = saving_.extract(saving_.begin());
    auto& s = node.mapped();
    store(equivalentEntry(files, s.target), s.json, s.over, std::move(s.reply));
  }
}

void App::store(const fs::path& target, const Text& json, bool over, Reply reply) {
  bool replace = files.exists(target);
  if (replace && !over) return reply.value({{"exists", true}});
  if (json.view().size() > kLargestText) return reply.value({{"error", tooLarge()}});
  if (auto made = files.createFolders(tables()); !made) return reply.value({{"error", made.error()}});
  // Another instance may take the name in the meantime; only a confirmed replace replaces.
  auto written = replace ? files.write(target, json.view()) : files.create(target, json.view());
  if (!written && !replace && files.exists(target)) return reply.value({{"exists", true}});
  if (!written) return reply.value({{"error", written.error()}});
  reply.value({{"file", target.filename().string()}});
}

void App::remove(const Message& msg, Reply reply) {
  auto name = arg<std::string>(msg, "file").value_or("");
  // A listed entry is taken as named, even where it is gone by now: the name rule could turn
  // its name into a look-alike's.
  auto target = entryNamed(name);
  auto cleaned = fileURL(name);
  if (!cleaned && !(target && files.exists(*target))) return reply.error("bad name");
  if (!target) target = cleaned;
  auto done = selfTest ? files.remove(*target) : files.trash(*target);
  if (!done) return reply.error(done.error());
  reply.value(true);
}

void App::reveal(const Message&, Reply reply) {
  (void)files.createFolders(tables());
  ports_.workspace.show(tables());
  reply.value(true);
}

}  // namespace tw
