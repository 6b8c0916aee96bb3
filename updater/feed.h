#pragma once
// The update feed: an RSS 2.0 appcast whose items announce versions of the program.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/value.h"
#include "updater/version.h"

namespace tw::updates {

// The appcast's XML namespace, which holds the versions, the system and the signature.
inline constexpr const char* kAppcastNamespace =
    "http://www.andymatuschak.org/xml-namespaces/sparkle";

// Where an item's download is, for this system.
struct Enclosure {
  std::string url;
  std::uint64_t length = 0;  // in bytes, as the feed says; 0 when it says none
  std::string signature;     // the file's Ed25519 signature in base64, if the feed gives one
};

struct Item {
  std::string title;
  std::string date;               // the publication date as written
  std::optional<Version> build;   // the build number, sparkle:version
  std::optional<Version> version; // the version people read, sparkle:shortVersionString
  bool critical = false;
  std::optional<Version> criticalBelow;  // critical only for ours older than this, if given
  std::string link;       // the item's web page
  std::string notesLink;  // where its release notes are, if not in the description
  std::string notes;      // the description: HTML, or plain text when plainNotes
  bool plainNotes = false;
  std::optional<Enclosure> enclosure;
  std::string channel;            // sparkle:channel; empty for the default channel everyone gets
  std::uint64_t rollout = 0;      // sparkle:phasedRolloutInterval in seconds; 0 for none
  bool informational = false;     // sparkle:informationalUpdate: told of, never downloaded

  // The version to show: the one people read, else the build number.
  const Version& shown() const { return version ? *version : *build; }
  // What the item is ordered by, against others and against ours.
  Release release() const { return {shown(), build}; }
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

// A phased rollout reaches the install's group (0 to 6) that many intervals after the item's
// publication; a check the user asked for, a critical item, or an item without a readable date
// is not held back.
inline constexpr int kRolloutGroups = 7;
struct Rollout {
  int group = 0;
  std::int64_t now = 0;      // seconds since 1970
  bool interactive = false;
};

// Whether the item is for us: on the default channel or one the user chose, and reached by its
// rollout. published is the item's date in seconds since 1970, when it can be read.
bool eligible(const Item& item, const std::vector<std::string>& channels,
              std::optional<std::int64_t> published, const Rollout& rollout, bool critical);

// Whether the item is critical for us: always, or while our build number is below the one its
// marker names; a marker we have no build number to compare with counts.
bool critical(const Item& item, const Ours& ours);

// The item with the highest release, the first one of equals; none for no items.
std::optional<Item> newest(const std::vector<Item>& items);

// The newest of the items when it is newer than ours.
Result<std::optional<Item>> newer(Result<std::vector<Item>> items, const Ours& ours);
Result<std::optional<Item>> newer(std::string_view xml, const Ours& ours);

}  // namespace tw::updates
