#include <gtest/gtest.h>

#include "updater/feed.h"
#include "updater/schedule.h"

namespace tw::updates {
namespace {

Version v(const char* text) { return *Version::parse(text); }

std::string feed(const std::string& items) {
  return "<?xml version='1.0' encoding='utf-8'?>\n"
         "<rss version='2.0' xmlns:sparkle='http://www.andymatuschak.org/xml-namespaces/sparkle'>"
         "<channel><title>Tiltwick</title>" +
         items + "</channel></rss>";
}

TEST(Version, ComparesNumberByNumber) {
  struct Case {
    const char *a, *b;
    std::strong_ordering order;
  } cases[] = {
      {"1.10", "1.9", std::strong_ordering::greater},
      {"1.2", "1.2.0", std::strong_ordering::equal},
      {"1.2.0.0", "1.2", std::strong_ordering::equal},
      {"1.2", "1.2.1", std::strong_ordering::less},
      {"2", "1.99.99", std::strong_ordering::greater},
      {"0.1.0", "0.1.0", std::strong_ordering::equal},
      {"01.002", "1.2", std::strong_ordering::equal},
      {" 1.3\n", "1.2", std::strong_ordering::greater},
      {"18446744073709551615", "18446744073709551614", std::strong_ordering::greater},
  };
  for (const auto& c : cases) EXPECT_EQ(v(c.a) <=> v(c.b), c.order) << c.a << " vs " << c.b;
  EXPECT_TRUE(v("1.2") == v("1.2.0"));
}

TEST(Version, RejectsWhatIsNotNumbersAndDots) {
  for (const char* text : {"", " ", "1.", ".1", "1..2", "1.2b", "v1.2", "-1", "+1", "1,2",
                           "1. 2", "18446744073709551616"})
    EXPECT_FALSE(Version::parse(text)) << '"' << text << '"';
  EXPECT_EQ(Version::parse(" 1.10.2 ")->text, "1.10.2");
  EXPECT_EQ(Version::parse("1.10.2")->parts, (std::vector<std::uint64_t>{1, 10, 2}));
}

TEST(Feed, ReadsEveryFieldOfAnItem) {
  auto items = parseFeed(feed(R"(
    <item>
      <title>Tiltwick 1.4 &amp; more</title>
      <pubDate>Mon, 05 Jan 2026 10:00:00 +0000</pubDate>
      <sparkle:minimumSystemVersion>12</sparkle:minimumSystemVersion>
      <link>https://tiltwick.example/1.4</link>
      <enclosure url="https://tiltwick.example/1.4.tar.gz" sparkle:version=" 1.4 " length="1" type="application/octet-stream"/>
    </item>)"));
  ASSERT_TRUE(items) << items.error();
  ASSERT_EQ(items->size(), 1u);
  const auto& i = items->front();
  EXPECT_EQ(i.title, "Tiltwick 1.4 & more");
  EXPECT_EQ(i.date, "Mon, 05 Jan 2026 10:00:00 +0000");
  EXPECT_EQ(i.version.text, "1.4");
  EXPECT_EQ(i.minimumSystemVersion, "12");
  EXPECT_EQ(i.link, "https://tiltwick.example/1.4");
  EXPECT_EQ(i.url, "https://tiltwick.example/1.4.tar.gz");
}

TEST(Feed, VersionElementAndReleaseNotesLinkStandIn) {
  // Another prefix for the same namespace, and a CDATA title.
  auto items = parseFeed(
      "<rss xmlns:s='http://www.andymatuschak.org/xml-namespaces/sparkle'><channel><item>"
      "<title><![CDATA[Big <one>]]></title><s:version>2.0</s:version>"
      "<s:releaseNotesLink>https://x.example/notes</s:releaseNotesLink>"
      "<enclosure url='https://x.example/a' s:version='1.0'/></item></channel></rss>");
  ASSERT_TRUE(items) << items.error();
  ASSERT_EQ(items->size(), 1u);
  EXPECT_EQ(items->front().title, "Big <one>");
  EXPECT_EQ(items->front().version.text, "2.0");
  EXPECT_EQ(items->front().link, "https://x.example/notes");
}

TEST(Feed, NewestIsTheHighestVersionWhateverTheOrder) {
  auto xml = feed(R"(
    <item><title>a</title><enclosure url="u" sparkle:version="1.9"/></item>
    <item><title>no version</title><enclosure url="u"/></item>
    <item><title>b</title><enclosure url="u" sparkle:version="1.10"/></item>
    <item><title>bad version</title><enclosure url="u" sparkle:version="9.x"/></item>
    <item><title>plain attribute</title><enclosure url="u" version="8.0"/></item>
    <item><title>c</title><enclosure url="u" sparkle:version="1.10.0"/></item>
    <item><title>d</title><enclosure url="u" sparkle:version="1.2"/></item>)");
  auto items = parseFeed(xml);
  ASSERT_TRUE(items) << items.error();
  EXPECT_EQ(items->size(), 4u);
  EXPECT_EQ(newest(*items)->title, "b");

  struct Case {
    const char* ours;
    std::optional<std::string> found;
  } cases[] = {{"1.9", "b"}, {"1.10", std::nullopt}, {"1.10.0.0", std::nullopt}, {"2", std::nullopt}};
  for (const auto& c : cases) {
    auto got = newer(xml, v(c.ours));
    ASSERT_TRUE(got) << got.error();
    EXPECT_EQ(*got ? std::optional((*got)->title) : std::nullopt, c.found) << c.ours;
  }
}

TEST(Feed, EmptyChannelHasNothingNewer) {
  auto got = newer(feed(""), v("0.1"));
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
  EXPECT_EQ(items->at(0).title, "xz");
}

// An entity of the feed's own is never expanded, in element text or in attributes: a feed that
// declares one is refused before any use of it is read.
TEST(Feed, FeedsDeclaringEntitiesAreRefused) {
  std::string refs;
  for (int i = 0; i < 3000; ++i) refs += "&a;";
  const std::string big(100000, 'x');
  const std::string item = "<rss><channel><item><title>&a;</title><enclosure url='" + refs +
                           "' sparkle:version='9' xmlns:sparkle='http://www.andymatuschak.org/"
                           "xml-namespaces/sparkle'/></item></channel></rss>";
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
  auto declared = [](std::string encoding, std::string title) {
    auto xml = feed("<item><title>" + title + "</title><enclosure url='u' sparkle:version='3'/></item>");
    return xml.replace(xml.find("utf-8"), 5, encoding);
  };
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
  auto seen = [](const Result<std::vector<Item>>& items) {
    if (!items) return "error: " + items.error();
    std::string out;
    for (const auto& i : *items) out += i.title + " " + i.version.text + " " + i.url + ";";
    return out;
  };
  for (const auto& xml : feeds) {
    auto whole = seen(parseFeed(xml));
    FeedReader reader;
    for (char c : xml) reader.add(std::string_view(&c, 1));
    EXPECT_EQ(seen(reader.items()), whole) << xml.substr(0, 60);
  }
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
  EXPECT_EQ(untilDue(now - kDay + 60, now), 60);
  EXPECT_EQ(untilDue(now, now), kDay);
  EXPECT_EQ(untilDue(now + 3600, now), 0);
}

}  // namespace
}  // namespace tw::updates
