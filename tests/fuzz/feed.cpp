// Any bytes as an update feed: a list of items or the reason it cannot be read, never a crash,
// the same whether it arrives whole or in pieces; every item carries a version that reads back
// the same, and the newest is no older than any.

#include "fuzz/check.h"
#include "updater/feed.h"
#include "updater/notes.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace tw::updates;
  using tw::fuzz::require;
  std::string_view xml(reinterpret_cast<const char*>(data), size);

  if (auto version = Version::parse(xml)) {
    require(Version::parse(version->text) == *version, "a version reads back", version->text);
  }

  auto items = parseFeed(xml);
  FeedReader pieces;
  for (size_t at = 0; at < size; at += 7) pieces.add(xml.substr(at, 7));
  auto read = pieces.items();
  // Where the parser notices an error depends on where the pieces end, so the line may differ.
  auto reason = [](const auto& r) { return r ? std::string() : r.error().substr(0, r.error().find(" (line")); };
  require(read.has_value() == items.has_value() && reason(read) == reason(items),
          "a feed read in pieces reads as the whole", reason(read) + " / " + reason(items));
  if (read) require(read->size() == items->size(), "pieces give as many items as the whole");
  if (!items) {
    require(!items.error().empty(), "a failure says why");
    return 0;
  }
  for (const auto& item : *items) {
    const auto& shown = item.shown();
    auto again = Version::parse(shown.text);
    require(again && *again == shown, "an item's version reads back", shown.text);
  }
  auto ours = tw::updates::Ours{Version::parse("1.2").value(), Version::parse("7")};
  auto best = newest(*items);
  require(best.has_value() == !items->empty(), "a feed with items has a newest");
  for (const auto& item : *items)
    require(!(item.release() > best->release()), "no item is newer than the newest",
            item.shown().text);

  auto found = newer(xml, ours);
  require(found.has_value(), "a feed that was read once reads again");
  require(!*found || (*found)->release() > ours, "a newer item is newer than ours");
  for (const auto& item : *items) (void)htmlNotes(item.notes, 100);
  return 0;
}
