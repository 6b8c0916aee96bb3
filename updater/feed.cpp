#include "updater/feed.h"

#include <libxml/encoding.h>
#include <libxml/parser.h>
#include <libxml/tree.h>

#include <algorithm>
#include <charconv>
#include <cstring>
#include <memory>

namespace tw::updates {

namespace {

using Context = std::unique_ptr<xmlParserCtxt, decltype(&xmlFreeParserCtxt)>;

std::string trim(std::string s) {
  constexpr const char* space = " \t\r\n";
  s.erase(0, s.find_first_not_of(space));
  s.erase(s.find_last_not_of(space) + 1);
  return s;
}

// Whether an element or attribute has this name, in the appcast's namespace or in none.
bool named(const xmlChar* name, const xmlChar* uri, const char* wanted, bool appcast) {
  if (std::strcmp(reinterpret_cast<const char*>(name), wanted)) return false;
  if (!appcast) return !uri;
  return uri && !std::strcmp(reinterpret_cast<const char*>(uri), kAppcastNamespace);
}

bool forLinux(std::string_view os) { return os == "linux" || os == "Linux" || os == "LINUX"; }

// One enclosure as written.
struct Offered {
  std::string url, build, version, os, length, signature;
};

// The enclosure for this system: one marked for Linux, else the first marked for none.
const Offered* pick(const std::vector<Offered>& all) {
  const Offered* plain = nullptr;
  for (const auto& e : all) {
    auto os = trim(e.os);
    if (forLinux(os)) return &e;
    if (os.empty() && !plain) plain = &e;
  }
  return plain;
}

std::uint64_t length(const std::string& text) {
  std::uint64_t n = 0;
  auto t = trim(text);
  auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), n);
  return ec == std::errc() && end == t.data() + t.size() ? n : 0;
}

std::optional<Version> version(std::string written, const std::string& fallback) {
  auto text = trim(std::move(written));
  return Version::parse(text.empty() ? fallback : text);
}

// The item being read: the text of the first of each of its elements that the reader wants, and
// every enclosure's attributes.
struct Pending {
  std::string title, date, build, version, link, notesLink, notes, os, below, channel, rollout;
  bool plain = false, critical = false, informational = false;
  std::vector<Offered> enclosures;
  unsigned seen = 0;            // the elements met, one bit each
  std::string* text = nullptr;  // where the open element's own text goes

  // The item, unless it is for another system or names no version it can be compared by.
  std::optional<Item> done() {
    if (!trim(os).empty() && !forLinux(trim(os))) return std::nullopt;
    const Offered* chosen = pick(enclosures);
    if (!enclosures.empty() && !chosen) return std::nullopt;
    Item out;
    out.build = updates::version(build, chosen ? trim(chosen->build) : "");
    out.version = updates::version(version, chosen ? trim(chosen->version) : "");
    if (!out.build && !out.version) return std::nullopt;
    out.title = trim(std::move(title));
    out.date = trim(std::move(date));
    out.critical = critical;
    out.criticalBelow = Version::parse(below);
    out.link = trim(std::move(link));
    out.notesLink = trim(std::move(notesLink));
    out.notes = std::move(notes);
    out.plainNotes = plain;
    out.channel = trim(std::move(channel));
    out.rollout = length(rollout);
    out.informational = informational;
    if (chosen) out.enclosure = Enclosure{trim(chosen->url), length(chosen->length), trim(chosen->signature)};
    return out;
  }
};

struct Field {
  const char* name;
  bool appcast;
  std::string Pending::* text;
};

constexpr Field kFields[] = {
    {"title", false, &Pending::title},
    {"pubDate", false, &Pending::date},
    {"version", true, &Pending::build},
    {"shortVersionString", true, &Pending::version},
    {"link", false, &Pending::link},
    {"releaseNotesLink", true, &Pending::notesLink},
    {"description", false, &Pending::notes},
    {"os", true, &Pending::os},
    {"channel", true, &Pending::channel},
    {"phasedRolloutInterval", true, &Pending::rollout},
};

// The attributes of elements the reader wants; values come five to an attribute: name, prefix,
// URI, start and end of the value.
struct Attributes {
  int count;
  const xmlChar** values;

  std::optional<std::string> get(const char* name, bool appcast) const {
    auto* v = values;
    for (int a = 0; a < count; ++a, v += 5)
      if (named(v[0], v[2], name, appcast)) return std::string(reinterpret_cast<const char*>(v[3]), v[4] - v[3]);
    return std::nullopt;
  }
};

constexpr int kOptions = XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING;
constexpr std::size_t kSniff = 4;  // the bytes libxml2 tells the encoding from
constexpr std::size_t kDeclaration = 1024;  // longer than any XML declaration

// Whether the XML declaration at the start names an encoding libxml2 does not read itself.
bool foreign(std::string_view start) {
  if (!start.starts_with("<?xml")) return false;
  auto at = start.find("encoding");
  if (at == start.npos) return false;
  at = start.find_first_not_of(" \t\r\n=", at + std::strlen("encoding"));
  if (at == start.npos || (start[at] != '"' && start[at] != '\'')) return true;
  auto close = start.find(start[at], at + 1);
  if (close == start.npos) return true;
  std::string name(start.substr(at + 1, close - at - 1));
  return xmlParseCharEncoding(name.c_str()) == XML_CHAR_ENCODING_ERROR;
}

// A fatal error, a halt on bytes that do not convert, or a refused entity: nothing more is read,
// and a feed read only in part is not taken.
bool stopped(const xmlParserCtxt* context) { return context->disableSAX || !context->wellFormed; }

}  // namespace

// The feed goes through libxml2's SAX callbacks and no tree is built: each item is taken as it
// closes, so neither the work nor the memory of a large feed piles up for the last step.
struct FeedReader::Parser {
  Context context{nullptr, xmlFreeParserCtxt};
  std::string start;  // the first bytes, held until the encoding can be told from them
  std::string held;   // bytes short of a whole block
  bool whole = false;  // everything is held, to be read in one piece at the end
  int depth = 0;      // of the open element; the root is 1
  bool rss = false;
  bool channel = false;  // the root's first channel seen
  bool inChannel = false;
  bool refused = false;
  bool tags = false;  // inside the item's tags
  std::optional<Pending> pending;
  std::vector<Item> items;

  // libxml2 may still make a document of its own for what a DTD declares.
  ~Parser() {
    if (context && context->myDoc) xmlFreeDoc(context->myDoc);
  }

  static Parser& of(void* data) { return *static_cast<Parser*>(data); }

  static void opened(void* data, const xmlChar* name, const xmlChar*, const xmlChar* uri, int,
                     const xmlChar**, int attributes, int, const xmlChar** values) {
    auto& p = of(data);
    ++p.depth;
    if (p.depth == 1) p.rss = named(name, uri, "rss", false);
    if (p.depth == 2 && p.rss && !p.channel) p.channel = p.inChannel = named(name, uri, "channel", false);
    if (p.depth == 3 && p.inChannel && named(name, uri, "item", false)) p.pending.emplace();
    if (p.depth == 4 && p.pending) p.field(name, uri, {attributes, values});
    if (p.depth == 4 && p.pending) p.tags = named(name, uri, "tags", true);
    if (p.depth == 5 && p.tags) p.marked(name, uri, {attributes, values});
  }

  // An element directly inside the item.
  void field(const xmlChar* name, const xmlChar* uri, Attributes attributes) {
    for (std::size_t i = 0; i < std::size(kFields); ++i) {
      if (!named(name, uri, kFields[i].name, kFields[i].appcast) || (pending->seen & (1u << i))) continue;
      pending->seen |= 1u << i;
      pending->text = &(*pending.*kFields[i].text);
      if (std::strcmp(kFields[i].name, "description") == 0)
        pending->plain = attributes.get("format", true) == "plain-text";
      return;
    }
    if (named(name, uri, "enclosure", false)) {
      auto get = [&](const char* n, bool appcast) { return attributes.get(n, appcast).value_or(""); };
      pending->enclosures.push_back({get("url", false), get("version", true),
                                     get("shortVersionString", true), get("os", true),
                                     get("length", false), get("edSignature", true)});
    }
    marked(name, uri, attributes);
  }

  // A critical update is marked directly in the item or, in older feeds, among its tags.
  void marked(const xmlChar* name, const xmlChar* uri, Attributes attributes) {
    if (named(name, uri, "informationalUpdate", true)) pending->informational = true;
    if (!named(name, uri, "criticalUpdate", true)) return;
    pending->critical = true;
    pending->below = attributes.get("version", true).value_or("");
  }

  static void closed(void* data, const xmlChar*, const xmlChar*, const xmlChar*) {
    auto& p = of(data);
    if (p.depth == 4 && p.pending) p.pending->text = nullptr;
    if (p.depth == 4) p.tags = false;
    if (p.depth == 3 && p.pending) {
      if (auto found = p.pending->done()) p.items.push_back(std::move(*found));
      p.pending.reset();
    }
    if (p.depth == 2) p.inChannel = false;
    --p.depth;
  }

  // Only an element's own text counts, not that of elements inside it.
  static void text(void* data, const xmlChar* chars, int size) {
    auto& p = of(data);
    if (p.depth == 4 && p.pending && p.pending->text)
      p.pending->text->append(reinterpret_cast<const char*>(chars), size);
  }

  // An entity the feed declares could grow without bound wherever it is used, attribute values
  // included, and no appcast needs one: the first declaration stops the parse.
  static void entity(void* data, const xmlChar*, int, const xmlChar*, const xmlChar*, xmlChar*) {
    auto& p = of(data);
    p.refused = true;
    xmlStopParser(p.context.get());
  }

  void begin() {
    xmlSAXHandler sax{};
    sax.initialized = XML_SAX2_MAGIC;
    sax.startElementNs = opened;
    sax.endElementNs = closed;
    sax.characters = sax.cdataBlock = sax.ignorableWhitespace = text;
    sax.entityDecl = entity;
    auto sniffed = std::min(start.size(), kSniff);
    context.reset(xmlCreatePushParserCtxt(&sax, this, start.data(), int(sniffed), nullptr));
    if (!context) return;
    xmlCtxtUseOptions(context.get(), kOptions);
    push(std::string_view(start).substr(sniffed), false);
  }

  // libxml2 can read the same bytes differently where its chunks end, so it is given blocks
  // cut at the same offsets however the bytes arrived.
  void push(std::string_view piece, bool last) {
    constexpr std::size_t kBlock = 4096;
    auto* c = context.get();
    while (!stopped(c) && held.size() + piece.size() >= kBlock) {
      auto taken = kBlock - held.size();
      held.append(piece.substr(0, taken));
      piece.remove_prefix(taken);
      xmlParseChunk(c, held.data(), int(held.size()), 0);
      held.clear();
    }
    if (stopped(c)) return;
    held.append(piece);
    if (last) xmlParseChunk(c, held.data(), int(held.size()), 1);
  }
};

FeedReader::FeedReader() : parser_(std::make_unique<Parser>()) { xmlInitParser(); }

FeedReader::~FeedReader() = default;

void FeedReader::add(std::string_view piece) {
  auto& p = *parser_;
  if (p.context) return p.push(piece, false);
  if (p.whole) {
    p.start.append(piece);
    return;
  }
  // The start is held until its first '>', the end of the XML declaration in every encoding a
  // feed may use, so that the encoding is known before anything is parsed.
  auto end = piece.find('>');
  auto taken = std::min(end == piece.npos ? piece.size() : end + 1, kDeclaration - p.start.size());
  p.start.append(piece.substr(0, taken));
  piece.remove_prefix(taken);
  if ((p.start.empty() || p.start.back() != '>') && p.start.size() < kDeclaration) return;
  // libxml2 converts an encoding it has no reader of its own for through iconv, which can read
  // the same bytes differently where the pieces happen to end: such a feed is read whole.
  if (foreign(p.start)) {
    p.whole = true;
    p.start.append(piece);
    return;
  }
  p.begin();
  if (p.context) p.push(piece, false);
}

Result<std::vector<Item>> FeedReader::items() {
  auto& p = *parser_;
  if (!p.context) p.begin();
  auto* context = p.context.get();
  if (!context) return Failure("there is not enough memory to read it");
  p.push({}, true);
  if (p.refused) return Failure("it declares entities of its own");
  if (stopped(context))
    return Failure("it is not well-formed XML (line " + std::to_string(context->lastError.line) + ")");
  if (!p.channel) return Failure("it is not an RSS feed");
  return std::move(p.items);
}

Result<std::vector<Item>> parseFeed(std::string_view xml) {
  FeedReader reader;
  reader.add(xml);
  return reader.items();
}

bool eligible(const Item& item, const std::vector<std::string>& channels,
              std::optional<std::int64_t> published, const Rollout& rollout, bool critical) {
  if (!item.channel.empty() && std::find(channels.begin(), channels.end(), item.channel) == channels.end())
    return false;
  if (!item.rollout || !published || rollout.interactive || critical) return true;
  // An interval or date so far off that the sum overflows is never reached.
  std::int64_t wait = 0, reached = 0;
  if (item.rollout > std::uint64_t(INT64_MAX) || __builtin_mul_overflow(std::int64_t(item.rollout), rollout.group, &wait) ||
      __builtin_add_overflow(*published, wait, &reached))
    return rollout.group == 0;
  return reached <= rollout.now;
}

bool critical(const Item& item, const Ours& ours) {
  return item.critical && (!item.criticalBelow || !ours.build || *ours.build < *item.criticalBelow);
}

std::optional<Item> newest(const std::vector<Item>& items) {
  const Item* best = nullptr;
  for (const auto& i : items)
    if (!best || i.release() > best->release()) best = &i;
  if (!best) return std::nullopt;
  return *best;
}

Result<std::optional<Item>> newer(Result<std::vector<Item>> items, const Ours& ours) {
  if (!items) return Failure(items.error());
  auto best = newest(*items);
  if (best && best->release() > ours) return best;
  return std::optional<Item>();
}

Result<std::optional<Item>> newer(std::string_view xml, const Ours& ours) {
  return newer(parseFeed(xml), ours);
}

}  // namespace tw::updates
