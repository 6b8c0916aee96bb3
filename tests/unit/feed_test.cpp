/*
 * Checks how the updater reads a Sparkle-style RSS feed and decides whether it offers anything
 * newer than the running program. Text becomes versions with an order of their own, feed XML
 * becomes items, and newer joins the two by parsing the feed and comparing its best item with
 * ours. Further tests cover the rules applied to a found item, namely critical marks, channels and
 * phased rollouts, and the time until the next check. The feed helper wraps items in a document
 * that declares the sparkle prefix, so the items can use it freely.
 */
#include <gtest/gtest.h>

#include "updater/feed.h"
#include "updater/schedule.h"

namespace tw::updates {
namespace {

// The result is dereferenced unchecked, so the text must hold more than white space; parse returns
// nothing for a blank one.
Version v(const char* text) { return *Version::parse(text); }
// An empty build parses to nothing, which stands for a program that has no build number.
Ours ours(const char* version, const char* build = "") { return {v(version), Version::parse(build)}; }

std::string feed(const std::string& items) {
  return "<?xml version='1.0' encoding='utf-8'?>\n"
         "<rss version='2.0' xmlns:sparkle='http://www.andymatuschak.org/xml-namespaces/sparkle'>"
         "<channel><title>Tiltwick</title>" +
         items + "</channel></rss>";
}

// The update framework's own documented cases first, then spellings feeds use.
TEST(Version, Order) {
  // The order is weak because versions with different texts can rank the same, such as "2.0" and
  // "2".
  constexpr auto less = std::weak_ordering::less, greater = std::weak_ordering::greater,
                 equivalent = std::weak_ordering::equivalent;
  // Numbers compare by value at any length: 18446744073709551616 is one more than 64 bits can hold
  // and must still rank above its neighbour. Parts left out count as zero, so 2.1 equals 2.1.0.
  // Words rank below the plain version they follow, which puts 1.0b1 under 1.0.
  struct Case {
    const char *a, *b;
    std::weak_ordering order;
  } cases[] = {
      // Numbers.
      {"1.0", "1.1", less},
      {"1.0", "1.0", equivalent},
      {"2.0", "1.1", greater},
      {"0.1", "0.0.1", greater},
      {"0.1", "0.1.2", less},
      {"2.1", "2.1.0", equivalent},
      {"2.0", "2", equivalent},
      {"1.10", "1.9", greater},
      {"01.002", "1.2", equivalent},
      {" 1.3\n", "1.2", greater},
      {"v1.3", "1.3", equivalent},
      {"18446744073709551616", "18446744073709551615", greater},
      {"99999999999999999999999.1", "99999999999999999999999.02", less},
      // Pre-releases.
      {"1.0a1", "1.0b1", less},
      {"1.0b1", "1.0", less},
      {"0.9", "1.0a1", less},
      {"1.0b", "1.0b2", less},
      {"1.0b10", "1.0b11", less},
      {"1.0b9", "1.0b10", less},
      {"1.0rc", "1.0", less},
      {"1.0b", "1.0", less},
      {"1.0pre1", "1.0", less},
      {"1.0 beta", "1.0", less},
      {"1.0 alpha", "1.0 beta", less},
      {"1.0-rc.1", "1.0.0", less},
      {"1.0 beta 2", "1.0-beta.2", equivalent},
      {"1.0-RC1", "1.0-beta.9", greater},
      {"1.0b", "1.0.1", less},
      {"1.0", "1.0.0b1", greater},
      // Build numbers in words, and separators of every kind.
      {"1.0 (1234)", "1.0 (1256)", less},
      {"61 (beta)", "60", greater},
      {"61 (beta)", "61", less},
      {"2.0 (build 5)", "2.0 (build 12)", less},
      {"2.0-1", "2.0.1", equivalent},
      {"1.0_1", "1.0.1", equivalent},
      {"2.0-1", "2.0", greater},
      {"beta", "1", less},
      // Build metadata counts for nothing.
      {"1.0+abc", "1.0+def", equivalent},
      {"1.0-rc.1+7", "1.0-rc.1", equivalent},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(v(c.a) <=> v(c.b), c.order) << c.a << " vs " << c.b;
    // Comparing 0 with an ordering turns it round, less into greater, so each row is also checked
    // with its sides swapped.
    EXPECT_EQ(v(c.b) <=> v(c.a), 0 <=> (v(c.a) <=> v(c.b))) << c.b << " vs " << c.a;
  }
}

// The order holds across any three versions, with separators leading, doubled or alone.
TEST(Version, OrderHoldsAcrossThree) {
  // All 13 × 13 × 13 combinations are tried. If the order did not carry over from pair to pair,
  // the newest item could depend on where it stands in the feed.
  const char* texts[] = {"+1.=", "0z10.0", "`1..2", "1", "1.0", "1.a", "1a", ".1", "1.", "a", "0", "-", "1-0-b"};
  for (auto* a : texts)
    for (auto* b : texts)
      for (auto* c : texts)
        if (v(a) <= v(b) && v(b) <= v(c)) {
          EXPECT_LE(v(a), v(c)) << a << " <= " << b << " <= " << c;
        }
}

// Only a text with nothing in it is no version; a very long one is shown shortened.
TEST(Version, EveryTextButAnEmptyOneIsAVersion) {
  for (const char* text : {"", " ", "\t\n"}) EXPECT_FALSE(Version::parse(text)) << '"' << text << '"';
  EXPECT_EQ(Version::parse(" 1.10.2 ")->text, "1.10.2");
  auto huge = Version::parse(std::string(100000, '1'));
  ASSERT_TRUE(huge);
  // The shortened text is only for showing; it keeps 100000 digits from filling a window or a log
  // line.
  EXPECT_LE(huge->text.size(), 300u);
}

TEST(Feed, ReadsEveryFieldOfAnItem) {
  auto items = parseFeed(feed(R"(
    <item>
      <title>Tiltwick 1.4 &amp; more</title>
      <pubDate>Mon, 05 Jan 2026 10:00:00 +0000</pubDate>
      <sparkle:minimumSystemVersion>13.0</sparkle:minimumSystemVersion>
      <link>https://tiltwick.example/1.4</link>
      <description><![CDATA[<p>New</p>]]></description>
      <sparkle:criticalUpdate sparkle:version="1.2"/>
      <enclosure url="https://tiltwick.example/1.4.tar.gz" sparkle:version=" 1507 "
                 sparkle:shortVersionString="1.4" length="1234"
                 sparkle:edSignature="c2ln" type="application/octet-stream"/>
    </item>)"));
  ASSERT_TRUE(items) << items.error();
  ASSERT_EQ(items->size(), 1u);
  const auto& i = items->front();
  EXPECT_EQ(i.title, "Tiltwick 1.4 & more");
  EXPECT_EQ(i.date, "Mon, 05 Jan 2026 10:00:00 +0000");
  // The spaces around the attribute's value are dropped.
  EXPECT_EQ(i.build->text, "1507");
  EXPECT_EQ(i.version->text, "1.4");
  // The short version string is what people are shown, not the build number 1507.
  EXPECT_EQ(i.shown().text, "1.4");
  EXPECT_TRUE(i.critical);
  // A version on the critical mark limits it to programs below that version.
  EXPECT_EQ(i.criticalBelow->text, "1.2");
  EXPECT_EQ(i.link, "https://tiltwick.example/1.4");
  EXPECT_EQ(i.notes, "<p>New</p>");
  EXPECT_FALSE(i.plainNotes);
  ASSERT_TRUE(i.enclosure);
  EXPECT_EQ(i.enclosure->url, "https://tiltwick.example/1.4.tar.gz");
  EXPECT_EQ(i.enclosure->length, 1234u);
  EXPECT_EQ(i.enclosure->signature, "c2ln");
}

TEST(Feed, ElementsStandInForEnclosureAttributes) {
  // Another prefix for the same namespace, a CDATA title, critical among the tags.
  auto items = parseFeed(
      "<rss xmlns:s='http://www.andymatuschak.org/xml-namespaces/sparkle'><channel><item>"
      "<title><![CDATA[Big <one>]]></title><s:version>20</s:version>"
      "<s:shortVersionString>2.0</s:shortVersionString><s:tags><s:criticalUpdate/></s:tags>"
      "<s:releaseNotesLink>https://x.example/notes</s:releaseNotesLink>"
      "<description s:format='plain-text'>a &lt; b</description>"
      "<enclosure url='https://x.example/a' s:version='10' s:shortVersionString='1.0'/></item></channel></rss>");
  ASSERT_TRUE(items) << items.error();
  ASSERT_EQ(items->size(), 1u);
  const auto& i = items->front();
  EXPECT_EQ(i.title, "Big <one>");
  // Where both are given, the elements win over the enclosure's attributes: 20 over 10 here, and
  // 2.0 over 1.0 on the next line.
  EXPECT_EQ(i.build->text, "20");
  EXPECT_EQ(i.version->text, "2.0");
  EXPECT_TRUE(i.critical);
  // The mark carries no version, so there is no limit to read.
  EXPECT_FALSE(i.criticalBelow);
  EXPECT_EQ(i.notesLink, "https://x.example/notes");
  EXPECT_EQ(i.notes, "a < b");
  EXPECT_TRUE(i.plainNotes);
}

// Enclosures for another system are never offered; one for Linux is taken over one for none.
TEST(Feed, OnlyThisSystemsDownloads) {
  auto items = parseFeed(feed(R"(
    <item><title>mac only</title><enclosure url="m" sparkle:os="macos" sparkle:version="9"/></item>
    <item><title>for us</title>
      <enclosure url="w" sparkle:os="windows" sparkle:version="8"/>
      <enclosure url="plain" sparkle:version="7"/>
      <enclosure url="l" sparkle:os="linux" sparkle:version="7.1"/></item>
    <item><title>plain</title><enclosure url="p" sparkle:version="6"/>
      <enclosure url="w" sparkle:os="windows" sparkle:version="6"/></item>
    <item><title>item for windows</title><sparkle:os>windows</sparkle:os><sparkle:version>5</sparkle:version></item>
    <item><title>page only</title><sparkle:version>4</sparkle:version><link>https://x/</link></item>)"));
  ASSERT_TRUE(items) << items.error();
  // Each item left is flattened to title, version and download, with "-" for no download, so one
  // comparison covers what was kept, in which order, and which enclosure was chosen.
  std::string seen;
  for (const auto& i : *items)
    seen += i.title + " " + i.shown().text + " " + (i.enclosure ? i.enclosure->url : "-") + ";";
  // Items are dropped if their only enclosure, or the item itself, is for another system. An item
  // with just a link stays, and "for us" takes version 7.1 from the Linux enclosure it chose.
  EXPECT_EQ(seen, "for us 7.1 l;plain 6 p;page only 4 -;");
}

TEST(Feed, NewestIsTheHighestVersionWhateverTheOrder) {
  auto xml = feed(R"(
    <item><title>a</title><enclosure url="u" sparkle:version="1.9"/></item>
    <item><title>no version</title><enclosure url="u"/></item>
    <item><title>b</title><enclosure url="u" sparkle:version="1.10"/></item>
    <item><title>spelt</title><enclosure url="u" sparkle:version="nine"/></item>
    <item><title>plain attribute</title><enclosure url="u" version="8.0"/></item>
    <item><title>c</title><enclosure url="u" sparkle:version="1.10.0"/></item>
    <item><title>pre</title><enclosure url="u" sparkle:version="1.10.1b1"/></item>
    <item><title>d</title><enclosure url="u" sparkle:version="1.2"/></item>)");
  auto items = parseFeed(xml);
  ASSERT_TRUE(items) << items.error();
  // Two of the eight are left out for having no version: one gives none, the other uses a version
  // attribute outside the sparkle namespace. The one spelt "nine" stays, since words make a
  // version too.
  EXPECT_EQ(items->size(), 6u);
  // 1.10.1b1 comes before 1.10.1 but after 1.10.0, so the pre-release is the highest here.
  EXPECT_EQ(newest(*items)->title, "pre");

  // A program at 1.10.1a2 is offered b1, while one at 1.10.1 is already past it.
  struct Case {
    const char* ours;
    std::optional<std::string> found;
  } cases[] = {{"1.9", "pre"}, {"1.10.1a2", "pre"}, {"1.10.1", std::nullopt}, {"2", std::nullopt}};
  for (const auto& c : cases) {
    // This takes the raw feed text and parses it itself, so a failure means an unreadable feed and
    // an empty result means nothing newer.
    auto got = newer(xml, ours(c.ours));
    ASSERT_TRUE(got) << got.error();
    EXPECT_EQ(*got ? std::optional((*got)->title) : std::nullopt, c.found) << c.ours;
  }
}

// The versions people read decide, the build numbers only between equal ones, against ours and
// between items alike.
TEST(Feed, VersionsFirstThenBuilds) {
  // An empty build or version leaves its attribute out altogether, which is not the same as an
  // attribute with an empty value.
  auto item = [](const char* title, const char* build, const char* version) {
    std::string e = std::string("<item><title>") + title + "</title><enclosure url='u'";
    if (*build) e += std::string(" sparkle:version='") + build + "'";
    if (*version) e += std::string(" sparkle:shortVersionString='") + version + "'";
    return e + "/></item>";
  };
  // Build 2 of 0.1.2 beats our build 3 of 0.1.1, because the version decides first. With equal
  // versions, build 3 beats our 2, but 1507 is not offered when we have no build to set it
  // against. An item with only a build has that compared with our version: 0.1.0 loses to 0.1.1
  // and 0.1.2 wins.
  struct Case {
    std::string items;
    Ours ours;
    std::optional<std::string> found;
  } cases[] = {
      {item("t", "1507", "1.4.43"), ours("0.1.1"), "t"},
      {item("t", "1507", "0.1.1"), ours("0.1.1"), std::nullopt},
      {item("t", "3", "0.1.1"), ours("0.1.1", "2"), "t"},
      {item("t", "3", "0.1.1"), ours("0.1.1", "3"), std::nullopt},
      {item("t", "2", "0.1.2"), ours("0.1.1", "3"), "t"},
      {item("t", "", "0.1.2"), ours("0.1.1", "3"), "t"},
      {item("t", "0.1.0", ""), ours("0.1.1", "3"), std::nullopt},
      {item("t", "0.1.2", ""), ours("0.1.1"), "t"},
      {item("t", "61 (beta)", "2.0-1"), ours("1.9", "57"), "t"},
      {item("A", "60", "2.0") + item("B", "", "3.0"), ours("0.1.1", "57"), "B"},
      {item("A", "60", "2.0") + item("B", "61", "2.0"), ours("0.1.1", "57"), "B"},
  };
  for (const auto& c : cases) {
    auto got = newer(feed(c.items), c.ours);
    ASSERT_TRUE(got) << got.error();
    EXPECT_EQ(*got ? std::optional((*got)->title) : std::nullopt, c.found) << c.items << " for " << c.ours.version.text;
  }
  // The version shown is the one compared.
  auto got = newer(feed(item("t", "61 (beta)", "2.0-1")), ours("1.9"));
  ASSERT_TRUE(got && *got);
  // The build "61 (beta)" must not be shown here, although it is the item's sparkle:version.
  EXPECT_EQ((*got)->shown().text, "2.0-1");
}

// The mark names a build number, so it is set against ours; without one of ours it holds.
TEST(Feed, CriticalForBuildsBelowTheMark) {
  Item i;
  i.version = v("0.2");
  i.critical = true;
  // With no limit on the mark, every build of ours counts as affected.
  EXPECT_TRUE(critical(i, ours("0.1.0", "19")));
  i.criticalBelow = v("55");
  // The limit is 55: build 54 lies below it, 57 does not. Our version 0.1.0 plays no part, though
  // it is far below 55.
  EXPECT_TRUE(critical(i, ours("0.1.0", "54")));
  EXPECT_FALSE(critical(i, ours("0.1.0", "57")));
  EXPECT_TRUE(critical(i, ours("0.1.0")));
  // A limit alone means nothing once the item is not marked critical.
  i.critical = false;
  EXPECT_FALSE(critical(i, ours("1.0")));
}

TEST(Feed, ChannelsRolloutsAndInformationalItems) {
  auto items = parseFeed(feed(R"(
    <item><title>beta</title><sparkle:channel> beta </sparkle:channel><sparkle:version>3</sparkle:version></item>
    <item><title>phased</title><sparkle:phasedRolloutInterval>86400</sparkle:phasedRolloutInterval>
      <sparkle:informationalUpdate/><sparkle:version>2</sparkle:version></item>)"));
  ASSERT_TRUE(items) << items.error();
  ASSERT_EQ(items->size(), 2u);
  const auto &beta = (*items)[0], &phased = (*items)[1];
  // The spaces inside the element are trimmed, or the name would not match a chosen channel.
  EXPECT_EQ(beta.channel, "beta");
  EXPECT_EQ(phased.rollout, 86400u);
  EXPECT_TRUE(phased.informational);
  EXPECT_FALSE(beta.informational);

  const std::int64_t day = 86400, at = 1'800'000'000;
  Item huge = phased;
  // The largest possible interval. Adding it to the publishing time, or multiplying it by a group
  // number, must not wrap round and make the item look due.
  huge.rollout = UINT64_MAX;
  // The Rollout holds the group, the present time and whether the user asked. Group n waits n
  // intervals after publishing, so group 3 with a one-day interval gets the item on day 3 but not
  // on day 2. Asking, a critical update or an unreadable date ends that wait; asking does not open
  // a channel that was not chosen.
  struct Case {
    const char* name;
    const Item& item;
    std::vector<std::string> channels;
    std::optional<std::int64_t> published;
    Rollout rollout;
    bool critical, eligible;
  } cases[] = {
      {"another channel", beta, {}, at, {0, at, false}, false, false},
      {"a chosen channel", beta, {"alpha", "beta"}, at, {0, at, false}, false, true},
      {"asked for, still another channel", beta, {}, at, {0, at, true}, false, false},
      {"group 0 at once", phased, {}, at, {0, at, false}, false, true},
      {"group 3 after 2 days", phased, {}, at, {3, at + 2 * day, false}, false, false},
      {"group 3 after 3 days", phased, {}, at, {3, at + 3 * day, false}, false, true},
      {"asked for", phased, {}, at, {6, at, true}, false, true},
      {"critical", phased, {}, at, {6, at, false}, true, true},
      {"no readable date", phased, {}, std::nullopt, {6, at, false}, false, true},
      {"an interval past counting", huge, {}, at, {1, at + 1000 * day, false}, false, false},
  };
  // The rows hold references to the items above, which therefore have to outlive the table.
  for (const auto& c : cases)
    EXPECT_EQ(eligible(c.item, c.channels, c.published, c.rollout, c.critical), c.eligible) << c.name;
}

TEST(Feed, EmptyChannelHasNothingNewer) {
  auto got = newer(feed(""), ours("0.1"));
  // Finding nothing is a success with an empty result, unlike a feed that cannot be read.
  ASSERT_TRUE(got) << got.error();
  EXPECT_FALSE(*got);
}

TEST(Feed, UnreadableFeedsSayWhy) {
  struct Case {
    std::string xml;
    std::string error;
  } cases[] = {
      {"", "it is not well-formed XML (line 1)"},
      {"<rss><channel>\n<item></channel></rss>", "it is not well-formed XML (line 2)"},
      {"not xml at all", "it is not well-formed XML (line 1)"},
      {"<feed xmlns='http://www.w3.org/2005/Atom'/>", "it is not an RSS feed"},
      {"<rss version='2.0'/>", "it is not an RSS feed"},
  };
  for (const auto& c : cases) {
    auto got = parseFeed(c.xml);
    ASSERT_FALSE(got) << c.xml;
    EXPECT_EQ(got.error(), c.error) << c.xml;
  }
}

TEST(Feed, ExternalDefinitionsAreLeftAlone) {
  // Nothing is fetched for the external definitions, and no entity grows into the text.
  auto xml =
      "<?xml version='1.0'?><!DOCTYPE rss SYSTEM 'http://127.0.0.1:1/x.dtd'>"
      "<rss xmlns:sparkle='http://www.andymatuschak.org/"
      "xml-namespaces/sparkle'><channel><item><title>x&ext;z</title>"
      "<enclosure url='u' sparkle:version='1.0'/></item></channel></rss>";
  auto items = parseFeed(xml);
  ASSERT_TRUE(items) << items.error();
  // The reference to ext has no definition that was read, so it vanishes and leaves the letters on
  // either side.
  EXPECT_EQ(items->at(0).title, "xz");
}

// An entity of the feed's own is never expanded, in element text or in attributes: a feed that
// declares one is refused before any use of it is read.
TEST(Feed, FeedsDeclaringEntitiesAreRefused) {
  std::string refs;
  // Expanded, 3000 references to 100000 characters each would make 300 million characters in a
  // single attribute.
  for (int i = 0; i < 3000; ++i) refs += "&a;";
  const std::string big(100000, 'x');
  const std::string item = "<rss><channel><item><title>&a;</title><enclosure url='" + refs +
                           "' sparkle:version='9' xmlns:sparkle='http://www.andymatuschak.org/"
                           "xml-namespaces/sparkle'/></item></channel></rss>";
  // An ordinary entity, a parameter entity followed by an ordinary one, and one that points at a
  // local file. Declaring any of them is reason enough to refuse.
  const std::string subsets[] = {"<!ENTITY a '" + big + "'>", "<!ENTITY % p 'x'><!ENTITY a 'y'>",
                                 "<!ENTITY a SYSTEM 'file:///etc/passwd'>"};
  for (const auto& subset : subsets) {
    auto got = parseFeed("<?xml version='1.0'?><!DOCTYPE rss [" + subset + "]>" + item);
    ASSERT_FALSE(got) << subset.substr(0, 40);
    EXPECT_EQ(got.error(), "it declares entities of its own");
  }
}

// A feed that arrives in pieces, down to single bytes, reads as the whole text does: the items,
// or the same reason it cannot be read.
TEST(Feed, PiecesReadAsTheWhole) {
  // Only the encoding name in the XML declaration is swapped. The title must already be in that
  // encoding's bytes, as nothing is converted here.
  auto declared = [](std::string encoding, std::string title) {
    auto xml = feed("<item><title>" + title + "</title><enclosure url='u' sparkle:version='3'/></item>");
    return xml.replace(xml.find("utf-8"), 5, encoding);
  };
  // The byte order mark for little-endian UTF-16. Following each character with a zero byte below
  // is right only because this feed is plain ASCII.
  std::string utf16 = "\xff\xfe";
  for (char c : declared("utf-16", "w")) utf16 += {c, '\0'};
  const std::string feeds[] = {
      feed(R"(<item><title>a</title><enclosure url="u" sparkle:version="1.9"/></item> text
              <item><title>b &amp; c</title><sparkle:version>2.0</sparkle:version></item>)"),
      declared("iso-8859-1", "caf\xe9"),
      // Read through iconv, which a name libxml2 does not know itself sends it to.
      declared("windows-1252", "caf\xe9 \x80"),
      declared("utf8-", "caf\xc3\xa9 \xff\xfe"),
      utf16,
      "<?xml version='1.0'?><!DOCTYPE rss [<!ENTITY a 'x'>]><rss><channel/></rss>",
      "<rss><channel>\n<item></channel></rss>",
      "<rss><channel><item><title>t</title></item></channel>",
      "<feed/>",
      "<r",
      "",
  };
  // Turns either outcome into one string, so that errors are compared in the same way as items.
  auto seen = [](const Result<std::vector<Item>>& items) {
    if (!items) return "error: " + items.error();
    std::string out;
    for (const auto& i : *items) out += i.title + " " + i.shown().text + " " + (i.enclosure ? i.enclosure->url : "") + ";";
    return out;
  };
  for (const auto& xml : feeds) {
    auto whole = seen(parseFeed(xml));
    // A new reader for each feed, since it keeps its parsing state between calls to add.
    FeedReader reader;
    // Single bytes split tags, entities, the encoding declaration and multi-byte characters, so
    // the reader has to carry each of them over to the next piece.
    for (char c : xml) reader.add(std::string_view(&c, 1));
    EXPECT_EQ(seen(reader.items()), whole) << xml.substr(0, 60);
  }
  // The loop only shows that both ways agree, which they would also do if both were wrong. These
  // lines pin the actual text for four of the feeds.
  EXPECT_EQ(seen(parseFeed(feeds[0])), "a 1.9 u;b & c 2.0 ;");
  EXPECT_EQ(seen(parseFeed(feeds[1])), "caf\u00e9 3 u;");
  EXPECT_EQ(seen(parseFeed(feeds[2])), "caf\u00e9 \u20ac 3 u;");
  EXPECT_EQ(seen(parseFeed(feeds[4])), "w 3 u;");
}

TEST(Schedule, DueADayAfterTheLastCheck) {
  const std::int64_t now = 1'800'000'000;
  EXPECT_EQ(untilDue(std::nullopt, now), 0);
  EXPECT_EQ(untilDue(now - kDay, now), 0);
  EXPECT_EQ(untilDue(now - 3 * kDay, now), 0);
  // The last check was 60 seconds short of a day ago, so 60 seconds remain.
  EXPECT_EQ(untilDue(now - kDay + 60, now), 60);
  EXPECT_EQ(untilDue(now, now), kDay);
  // A last check in the future, as after the clock was set back, is due at once; otherwise checks
  // could be put off for as long as the clock was ahead.
  EXPECT_EQ(untilDue(now + 3600, now), 0);
}

}  // namespace
}  // namespace tw::updates
