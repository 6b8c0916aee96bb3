#include "updater/feed.h"

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <climits>
#include <cstring>
#include <memory>

namespace tw::updates {

namespace {

using Doc = std::unique_ptr<xmlDoc, decltype(&xmlFreeDoc)>;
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

}  // namespace

Result<std::vector<Item>> parseFeed(std::string_view xml) {
  if (xml.size() > INT_MAX) return Failure("it is too large");
  xmlInitParser();
  Context context(xmlNewParserCtxt(), xmlFreeParserCtxt);
  if (!context) return Failure("there is not enough memory to read it");
  context->sax->entityDecl = refuseEntity;
  Doc doc(xmlCtxtReadMemory(context.get(), xml.data(), static_cast<int>(xml.size()), nullptr,
                            nullptr, XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING),
          xmlFreeDoc);
  if (context->_private) return Failure("it declares entities of its own");
  if (!doc || !context->wellFormed)
    return Failure("it is not well-formed XML (line " + std::to_string(context->lastError.line) + ")");
  auto* root = xmlDocGetRootElement(doc.get());
  auto* channel = root && named(root, "rss", nullptr) ? child(root, "channel") : nullptr;
  if (!channel) return Failure("it is not an RSS feed");
  std::vector<Item> items;
  for (auto* n = channel->children; n; n = n->next)
    if (named(n, "item", nullptr))
      if (auto found = item(n)) items.push_back(std::move(*found));
  return items;
}

std::optional<Item> newest(const std::vector<Item>& items) {
  const Item* best = nullptr;
  for (const auto& i : items)
    if (!best || i.version > best->version) best = &i;
  if (!best) return std::nullopt;
  return *best;
}

Result<std::optional<Item>> newer(std::string_view xml, const Version& ours) {
  auto items = parseFeed(xml);
  if (!items) return Failure(items.error());
  auto best = newest(*items);
  if (best && best->version > ours) return best;
  return std::optional<Item>();
}

}  // namespace tw::updates
