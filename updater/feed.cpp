#include "updater/feed.h"

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <algorithm>
#include <cstring>
#include <memory>

namespace tw::updates {

namespace {

using Context = std::unique_ptr<xmlParserCtxt, decltype(&xmlFreeParserCtxt)>;

bool named(const xmlNode* node, const char* name, const char* ns) {
  if (node->type != XML_ELEMENT_NODE || std::strcmp(reinterpret_cast<const char*>(node->name), name))
    return false;
  if (!ns) return !node->ns;
  return node->ns && node->ns->href && !std::strcmp(reinterpret_cast<const char*>(node->ns->href), ns);
}

const xmlNode* child(const xmlNode* parent, const char* name, const char* ns = nullptr) {
  for (auto* n = parent->children; n; n = n->next)
    if (named(n, name, ns)) return n;
  return nullptr;
}

std::string trim(std::string s) {
  constexpr const char* space = " \t\r\n";
  s.erase(0, s.find_first_not_of(space));
  s.erase(s.find_last_not_of(space) + 1);
  return s;
}

// Only the element's own text: entity references stay unexpanded, so a feed cannot make the
// reader expand entities without bound.
std::string text(const xmlNode* node) {
  std::string out;
  if (!node) return out;
  for (auto* n = node->children; n; n = n->next)
    if ((n->type == XML_TEXT_NODE || n->type == XML_CDATA_SECTION_NODE) && n->content)
      out += reinterpret_cast<const char*>(n->content);
  return trim(std::move(out));
}

std::string text(const xmlNode* parent, const char* name, const char* ns = nullptr) {
  return text(child(parent, name, ns));
}

std::string attribute(const xmlNode* node, const char* name, const char* ns = nullptr) {
  if (!node) return {};
  auto* value = ns ? xmlGetNsProp(node, BAD_CAST name, BAD_CAST ns) : xmlGetNoNsProp(node, BAD_CAST name);
  if (!value) return {};
  std::string out = reinterpret_cast<const char*>(value);
  xmlFree(value);
  return trim(std::move(out));
}

std::optional<Item> item(const xmlNode* node) {
  auto* enclosure = child(node, "enclosure");
  auto written = text(node, "version", kAppcastNamespace);
  if (written.empty()) written = attribute(enclosure, "version", kAppcastNamespace);
  auto version = Version::parse(written);
  if (!version) return std::nullopt;
  Item out;
  out.title = text(node, "title");
  out.date = text(node, "pubDate");
  out.version = std::move(*version);
  out.minimumSystemVersion = text(node, "minimumSystemVersion", kAppcastNamespace);
  out.link = text(node, "link");
  if (out.link.empty()) out.link = text(node, "releaseNotesLink", kAppcastNamespace);
  out.url = attribute(enclosure, "url");
  return out;
}

// An entity the feed declares could grow without bound wherever it is used, attribute values
// included, and no appcast needs one: the first declaration stops the parse.
void refuseEntity(void* data, const xmlChar*, int, const xmlChar*, const xmlChar*, xmlChar*) {
  auto* context = static_cast<xmlParserCtxt*>(data);
  context->_private = context;
  xmlStopParser(context);
}

constexpr int kOptions = XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING;
constexpr std::size_t kSniff = 4;  // the bytes libxml2 tells the encoding from

Context pushParser(std::string_view first) {
  Context context(xmlCreatePushParserCtxt(nullptr, nullptr, first.data(), int(first.size()), nullptr),
                  xmlFreeParserCtxt);
  if (!context) return context;
  xmlCtxtUseOptions(context.get(), kOptions);
  context->sax->entityDecl = refuseEntity;
  return context;
}

// A fatal error, a halt on bytes that do not convert, or a refused entity: nothing more is read,
// and a feed read only in part is not taken.
bool stopped(const xmlParserCtxt* context) { return context->disableSAX || !context->wellFormed; }

}  // namespace

// The items are taken as each one closes, so that the work of reading them is spread over the
// pieces too.
struct FeedReader::Parser {
  Context context{nullptr, xmlFreeParserCtxt};
  std::string start;  // the first bytes, held until the encoding can be told from them
  const xmlNode* channel = nullptr;
  const xmlNode* taken = nullptr;  // the channel's last child looked at and kept
  std::vector<Item> items;

  ~Parser() {
    if (context && context->myDoc) xmlFreeDoc(context->myDoc);
  }

  void push(std::string_view piece, bool last) {
    constexpr std::size_t kMost = std::size_t(1) << 30;  // xmlParseChunk counts in int
    auto* c = context.get();
    do {
      if (stopped(c)) return;
      auto size = std::min(piece.size(), kMost);
      xmlParseChunk(c, piece.data(), int(size), last && size == piece.size());
      piece.remove_prefix(size);
    } while (!piece.empty());
    take();
  }

  // The child of the channel still being read, if any.
  const xmlNode* open() const {
    const xmlNode* n = context->node;
    while (n && n->parent != channel) n = n->parent;
    return n;
  }

  void take() {
    if (!channel) {
      auto* root = context->myDoc ? xmlDocGetRootElement(context->myDoc) : nullptr;
      channel = root && named(root, "rss", nullptr) ? child(root, "channel") : nullptr;
      if (!channel) return;
    }
    auto* until = open();
    for (auto* n = taken ? taken->next : channel->children; n && n != until;) {
      auto* next = n->next;
      bool read = named(n, "item", nullptr);
      if (read)
        if (auto found = item(n)) items.push_back(std::move(*found));
      // A read item goes at once, so the tree at the end is small to let go; never the last
      // child, onto which libxml2 may still append text it has begun.
      if (read && next) {
        xmlUnlinkNode(n);
        xmlFreeNode(n);
      } else {
        taken = n;
      }
      n = next;
    }
  }
};

FeedReader::FeedReader() : parser_(std::make_unique<Parser>()) { xmlInitParser(); }

FeedReader::~FeedReader() = default;

void FeedReader::add(std::string_view piece) {
  auto& p = *parser_;
  if (!p.context) {
    auto taken = std::min(piece.size(), kSniff - p.start.size());
    p.start.append(piece.substr(0, taken));
    piece.remove_prefix(taken);
    if (p.start.size() < kSniff) return;
    p.context = pushParser(p.start);
    if (!p.context) return;
  }
  p.push(piece, false);
}

Result<std::vector<Item>> FeedReader::items() {
  auto& p = *parser_;
  if (!p.context) p.context = pushParser(p.start);
  auto* context = p.context.get();
  if (!context) return Failure("there is not enough memory to read it");
  p.push({}, true);
  if (context->_private) return Failure("it declares entities of its own");
  if (!context->myDoc || stopped(context))
    return Failure("it is not well-formed XML (line " + std::to_string(context->lastError.line) + ")");
  if (!p.channel) return Failure("it is not an RSS feed");
  return std::move(p.items);
}

Result<std::vector<Item>> parseFeed(std::string_view xml) {
  FeedReader reader;
  reader.add(xml);
  return reader.items();
}

std::optional<Item> newest(const std::vector<Item>& items) {
  const Item* best = nullptr;
  for (const auto& i : items)
    if (!best || i.version > best->version) best = &i;
  if (!best) return std::nullopt;
  return *best;
}

Result<std::optional<Item>> newer(Result<std::vector<Item>> items, const Version& ours) {
  if (!items) return Failure(items.error());
  auto best = newest(*items);
  if (best && best->version > ours) return best;
  return std::optional<Item>();
}

Result<std::optional<Item>> newer(std::string_view xml, const Version& ours) {
  return newer(parseFeed(xml), ours);
}

}  // namespace tw::updates
