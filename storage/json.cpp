/*
 * Decides whether text is well-formed UTF-8 holding exactly one JSON value, without building that
 * value. The reader moves a single index forward; value() reads a scalar or merely opens a
 * container, and document() loops to fill and close what is open. The stack of open brackets tells
 * the loop which closer and member form to expect, and fresh_ marks a container whose first entry
 * is still to come.
 */
#include "storage/json.h"

#include <cctype>
#include <vector>

#include "platform/utf8.h"

namespace tw {

namespace {

// JSON's grammar, walked without recursion so that no depth of nesting can exhaust the stack.
class Reader {
 public:
  explicit Reader(std::string_view text) : text_(text) {}

  bool document() {
    space();
    if (!value()) return false;
    // Traced on [1,[]]: value() has pushed '[' and set fresh_, so the first pass reads 1. The
    // second takes the comma, and value() consumes [] whole without pushing it. The third takes
    // ']' and empties the stack.
    while (!open_.empty()) {
      space();
      if (fresh_) {  // a container just opened: its first member or value
        fresh_ = false;
        if (open_.back() == '{' && !member()) return false;
        if (!value()) return false;
        continue;
      }
      char close = open_.back() == '{' ? '}' : ']';
      if (take(close)) {
        open_.pop_back();
        continue;
      }
      // A comma commits to another entry, so [1,] fails when value() meets the bracket.
      if (!take(',')) return false;
      space();
      if (open_.back() == '{' && !member()) return false;
      if (!value()) return false;
    }
    space();
    // Anything left after the value fails the text, as in "1 2".
    return at_ == text_.size();
  }

 private:
  // One value; a container is opened here, and filled and closed by the loop above.
  bool value() {
    if (take('{') || take('[')) {
      char open = text_[at_ - 1];
      space();
      // An empty container is closed here and never pushed, which is why the loop can demand an
      // entry whenever fresh_ is set.
      if (take(open == '{' ? '}' : ']')) return true;
      open_.push_back(open);
      fresh_ = true;
      return true;
    }
    if (peek() == '"') return string();
    if (peek() == '-' || digit()) return number();
    return word("true") || word("false") || word("null");
  }

  // A member's name and its colon, up to its value.
  bool member() {
    if (!string()) return false;
    space();
    if (!take(':')) return false;
    space();
    return true;
  }

  bool string() {
    if (!take('"')) return false;
    while (at_ < text_.size()) {
      auto c = static_cast<unsigned char>(text_[at_++]);
      if (c == '"') return true;
      if (c < 0x20) return false;
      if (c != '\\') continue;
      if (take('u')) {
        // At the end of the text peek() gives NUL, which is no hex digit, so a cut-off escape
        // fails.
        for (int i = 0; i < 4; ++i)
          if (!std::isxdigit(static_cast<unsigned char>(peek())) || !take(peek())) return false;
      } else if (!(take('"') || take('\\') || take('/') || take('b') || take('f') || take('n') ||
                   take('r') || take('t'))) {
        return false;
      }
    }
    return false;
  }

  bool number() {
    take('-');
    // A leading zero stands alone: in 01 the number ends after 0, and the leftover 1 makes
    // document() fail.
    if (!take('0')) {
      if (!digit()) return false;
      while (digit()) ++at_;
    }
    if (take('.')) {
      if (!digit()) return false;
      while (digit()) ++at_;
    }
    if (take('e') || take('E')) {
      if (!take('+')) take('-');
      if (!digit()) return false;
      while (digit()) ++at_;
    }
    return true;
  }

  bool word(std::string_view w) {
    if (text_.substr(at_, w.size()) != w) return false;
    at_ += w.size();
    return true;
  }

  void space() {
    while (peek() == ' ' || peek() == '\t' || peek() == '\n' || peek() == '\r') ++at_;
  }

  // NUL stands for the end; a real NUL in the text starts no token either, so callers need not
  // tell them apart.
  char peek() const { return at_ < text_.size() ? text_[at_] : '\0'; }
  bool digit() const { return at_ < text_.size() && text_[at_] >= '0' && text_[at_] <= '9'; }
  bool take(char c) {
    if (at_ >= text_.size() || text_[at_] != c) return false;
    ++at_;
    return true;
  }

  std::string_view text_;
  std::size_t at_ = 0;
  bool fresh_ = false;
  std::vector<char> open_;  // the containers around the reader, innermost last
};

}  // namespace

// The encoding is checked first because the reader accepts bytes from 0x80 up inside strings
// without looking at them.
bool pageParses(std::string_view text) { return isUtf8(text) && Reader(text).document(); }

}  // namespace tw
