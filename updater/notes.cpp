#include "updater/notes.h"

#include <libxml/HTMLparser.h>

#include <algorithm>

#include <cstring>
#include <memory>

#include "platform/utf8.h"

namespace tw::updates {

namespace {

bool space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; }

// Builds the markup: text escaped, white space folded as HTML folds it, blocks on lines of their
// own, and nothing past the limit.
struct Writer {
  std::string out;
  std::size_t left;
  int newlines = 2;    // at the end of the text so far; the start counts as a paragraph's end
  bool owed = false;   // a space before the next word
  bool keep = false;   // white space is kept as written (pre)
  bool cut = false;    // the limit was reached

  void put(char c) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&#39;"; break;
      default: out += c;
    }
    newlines = c == '\n' ? newlines + 1 : 0;
  }

  void text(std::string_view s) {
    for (char c : s) {
      // The limit counts characters, and cuts only before the first byte of one.
      if ((static_cast<unsigned char>(c) & 0xc0) != 0x80 && !(space(c) && !keep)) {
        if (!left) {
          if (!cut) out += "…";
          cut = true;
          return;
        }
        --left;
      }
      if (keep) {
        if (c != '\r') put(c);
        continue;
      }
      if (space(c)) {
        owed = true;
        continue;
      }
      if (owed && newlines == 0) put(' ');
      owed = false;
      put(c);
    }
  }

  // Markup that opens a span: a space owed before it goes first, outside it.
  void open(std::string_view markup) {
    if (owed && newlines == 0 && !markup.empty()) put(' ');
    if (!markup.empty()) owed = false;
    out += markup;
  }

  // Ends the line, or the paragraph with n = 2.
  void lines(int n) {
    owed = false;
    while (newlines < n) {
      out += '\n';
      ++newlines;
    }
  }

  std::string done() {
    while (!out.empty() && out.back() == '\n') out.pop_back();
    auto first = out.find_first_not_of('\n');
    return first == out.npos ? std::string() : out.substr(first);
  }
};

struct Tag {
  const char* html;
  const char* open;  // the markup around the element's text; empty for none
  const char* close;
  int lines;         // the line breaks before and after a block; 0 for text
};

constexpr Tag kTags[] = {
    {"b", "<b>", "</b>", 0},          {"strong", "<b>", "</b>", 0},
    {"i", "<i>", "</i>", 0},          {"em", "<i>", "</i>", 0},
    {"cite", "<i>", "</i>", 0},       {"u", "<u>", "</u>", 0},
    {"ins", "<u>", "</u>", 0},        {"s", "<s>", "</s>", 0},
    {"del", "<s>", "</s>", 0},        {"strike", "<s>", "</s>", 0},
    {"code", "<tt>", "</tt>", 0},     {"tt", "<tt>", "</tt>", 0},
    {"kbd", "<tt>", "</tt>", 0},      {"samp", "<tt>", "</tt>", 0},
    {"sub", "<sub>", "</sub>", 0},    {"sup", "<sup>", "</sup>", 0},
    {"small", "<small>", "</small>", 0},
    {"h1", "<b><big>", "</big></b>", 2}, {"h2", "<b><big>", "</big></b>", 2},
    {"h3", "<b>", "</b>", 2},         {"h4", "<b>", "</b>", 2},
    {"h5", "<b>", "</b>", 2},         {"h6", "<b>", "</b>", 2},
    {"pre", "<tt>", "</tt>", 2},      {"p", "", "", 2},
    {"div", "", "", 1},               {"ul", "", "", 2},
    {"ol", "", "", 2},                {"dl", "", "", 2},
    {"blockquote", "<i>", "</i>", 2}, {"table", "", "", 2},
    {"tr", "", "", 1},                {"dt", "<b>", "</b>", 1},
    {"dd", "", "", 1},                {"hr", "", "", 2},
};

// Elements whose content is never shown: what runs, loads, asks or belongs to the page's head.
constexpr const char* kDropped[] = {"script", "style", "head", "title", "iframe", "frame",
                                    "frameset", "object", "embed", "applet", "noscript",
                                    "template", "svg", "math", "form", "select", "textarea",
                                    "button", "audio", "video", "canvas", "map"};

bool is(const xmlNode* n, const char* name) {
  return !std::strcmp(reinterpret_cast<const char*>(n->name), name);
}

const Tag* tag(const xmlNode* n) {
  for (const auto& t : kTags)
    if (is(n, t.html)) return &t;
  return nullptr;
}

bool dropped(const xmlNode* n) {
  for (const char* d : kDropped)
    if (is(n, d)) return true;
  return false;
}

// A link that may be offered: a web page, opened by the desktop's browser when clicked.
std::string web(const xmlNode* n) {
  auto* href = xmlGetProp(n, reinterpret_cast<const xmlChar*>("href"));
  if (!href) return {};
  std::string link(reinterpret_cast<const char*>(href));
  xmlFree(href);
  auto first = link.find_first_not_of(" \t\r\n");
  link = first == link.npos ? "" : link.substr(first, link.find_last_not_of(" \t\r\n") - first + 1);
  return webAddress(link) ? link : std::string();
}

// The list item's mark: its number in an ordered list, else a bullet.
std::string mark(const xmlNode* item) {
  if (!item->parent || !is(item->parent, "ol")) return "•";
  int n = 1;
  for (auto* s = item->prev; s; s = s->prev)
    if (s->type == XML_ELEMENT_NODE && is(s, "li")) ++n;
  return std::to_string(n) + ".";
}

class Converter {
 public:
  explicit Converter(std::size_t most) { w_.left = most; }

  // The tree is walked without recursion, so no depth of nesting can exhaust the stack.
  std::string run(xmlNode* root) {
    xmlNode* n = root;
    while (true) {
      if (enter(n) && n->children) {
        n = n->children;
        continue;
      }
      while (true) {
        leave(n);
        if (n == root) return w_.done();
        if (n->next) {
          n = n->next;
          break;
        }
        n = n->parent;
      }
    }
  }

 private:
  // Writes what opens the node; false when its content is not shown. Nodes are left whether or
  // not they were entered: only elements that opened something close it.
  bool enter(xmlNode* n) {
    if (n->type == XML_TEXT_NODE || n->type == XML_CDATA_SECTION_NODE) {
      if (n->content) w_.text(reinterpret_cast<const char*>(n->content));
      return false;
    }
    if (n->type != XML_ELEMENT_NODE && n->type != XML_DOCUMENT_NODE &&
        n->type != XML_HTML_DOCUMENT_NODE)
      return false;
    if (n->type != XML_ELEMENT_NODE) return true;
    if (dropped(n)) return false;
    if (is(n, "br")) {
      w_.lines(w_.newlines + 1 > 2 ? 2 : w_.newlines + 1);
      return false;
    }
    if (is(n, "img")) return false;
    if (is(n, "li")) {
      w_.lines(1);
      w_.text(mark(n));
      w_.owed = true;
      return true;
    }
    if (is(n, "a") && !link_) {
      if (auto href = web(n); !href.empty()) {
        link_ = n;
        if (w_.owed && w_.newlines == 0) w_.put(' '), w_.owed = false;
        auto newlines = w_.newlines;
        w_.out += "<a href=\"";
        for (char c : href) w_.put(c);
        w_.out += "\">";
        w_.newlines = newlines;
      }
      return true;
    }
    if (auto* t = tag(n)) {
      if (t->lines) w_.lines(t->lines);
      w_.open(t->open);
      if (is(n, "pre")) ++pre_, w_.keep = true;
    }
    return true;
  }

  void leave(xmlNode* n) {
    if (n->type != XML_ELEMENT_NODE) return;
    if (n == link_) {
      w_.out += "</a>";
      link_ = nullptr;
      return;
    }
    if (auto* t = tag(n)) {
      w_.out += t->close;
      if (is(n, "pre")) w_.keep = --pre_ > 0;
      if (t->lines) w_.lines(t->lines);
    }
  }

  Writer w_;
  const xmlNode* link_ = nullptr;  // the open link; links do not nest
  int pre_ = 0;
};

}  // namespace

bool webAddress(std::string_view link) { return link.starts_with("https://") || link.starts_with("http://"); }

// The text with every tag taken out, for notes nested deeper than the HTML parser goes.
std::string untagged(std::string_view html) {
  std::string out;
  for (std::size_t at = 0; at < html.size();) {
    auto open = html.find('<', at);
    out.append(html.substr(at, open - at));
    if (open == html.npos) break;
    auto close = html.find('>', open);
    if (close == html.npos) {
      out.append(html.substr(open));
      break;
    }
    out += ' ';
    at = close + 1;
  }
  return out;
}

std::string htmlNotes(std::string_view whole, std::size_t most) {
  constexpr int kOptions = HTML_PARSE_NONET | HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING |
                           HTML_PARSE_RECOVER;
  if (whole.size() > std::size_t(1) << 30) whole = whole.substr(0, std::size_t(1) << 30);
  auto html = toUtf8(whole);  // every byte that is not UTF-8 replaced, so the markup is valid
  std::unique_ptr<htmlParserCtxt, decltype(&htmlFreeParserCtxt)> context(htmlNewParserCtxt(), htmlFreeParserCtxt);
  if (!context) return plainNotes(html, most);
  std::unique_ptr<xmlDoc, decltype(&xmlFreeDoc)> doc(
      htmlCtxtReadMemory(context.get(), html.data(), int(html.size()), nullptr, "UTF-8", kOptions), xmlFreeDoc);
  // libxml2 stops at its depth limit and drops the rest; the text is kept, if not its form.
  if (context->disableSAX) return htmlNotes(untagged(html), most);
  if (!doc) return plainNotes(html, most);
  return Converter(most).run(reinterpret_cast<xmlNode*>(doc.get()));
}

std::string plainNotes(std::string_view text, std::size_t most) {
  Writer w;
  w.left = most;
  w.keep = true;
  w.text(toUtf8(text.substr(0, std::min(text.size(), std::size_t(1) << 30))));
  return w.done();
}

}  // namespace tw::updates
