#pragma once
// The update feed: an RSS 2.0 appcast whose items announce versions of the program.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/value.h"
#include "updater/version.h"

namespace tw::updates {

// The appcast's XML namespace, which holds the version and the minimum system version.
inline constexpr const char* kAppcastNamespace =
    "http://www.andymatuschak.org/xml-namespaces/sparkle";

struct Item {
  std::string title;
  std::string date;  // the publication date as written
  Version version;
  std::string minimumSystemVersion;
  std::string link;  // the item's link, else its release notes link
  std::string url;   // the enclosure's
};

// Reads a feed piece by piece as it arrives, so that no one step of reading a large feed holds
// the main loop up for long.
class FeedReader {
 public:
  FeedReader();
  ~FeedReader();
  // Reads the next piece of the feed's text.
  void add(std::string_view piece);
  // Once the whole text has been added: the feed's items that name a readable version, in feed
  // order; the error completes the sentence "the feed could not be read: ...".
  Result<std::vector<Item>> items();

 private:
  struct Parser;
  std::unique_ptr<Parser> parser_;
};

// The items of a whole feed, as FeedReader reads them.
Result<std::vector<Item>> parseFeed(std::string_view xml);

// The item with the highest version, the first one of equals; none for no items.
std::optional<Item> newest(const std::vector<Item>& items);

// The newest of the items when it is newer than ours.
Result<std::optional<Item>> newer(Result<std::vector<Item>> items, const Version& ours);
Result<std::optional<Item>> newer(std::string_view xml, const Version& ours);

}  // namespace tw::updates
