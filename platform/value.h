#pragma once
// The value types every port speaks: page values, results and one-shot replies.

#include <expected>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include <nlohmann/json.hpp>

namespace tw {

using Value = nlohmann::json;

// A result or the human-readable description of what went wrong.
template <class T>
using Result = std::expected<T, std::string>;

using Failure = std::unexpected<std::string>;

// Text kept by whoever made it: a page's long string reaches a file without being copied again.
class Text {
 public:
  Text() = default;
  explicit Text(std::string chars)
      : Text(std::make_shared<const std::string>(std::move(chars))) {}
  Text(std::string_view chars, std::shared_ptr<const void> keeper)
      : chars_(chars), keeper_(std::move(keeper)) {}

  std::string_view view() const { return chars_; }
  std::string str() const { return std::string(chars_); }

 private:
  explicit Text(std::shared_ptr<const std::string> kept) : Text(*kept, kept) {}

  std::string_view chars_;
  std::shared_ptr<const void> keeper_;
};

// Answers one bridge message; only the first answer counts.
class Reply {
 public:
  using Fn = std::move_only_function<void(Result<Value>)>;

  explicit Reply(Fn fn) : fn_(std::move(fn)) {}
  Reply(Reply&&) noexcept = default;
  Reply& operator=(Reply&&) noexcept = default;

  void value(Value v) { answer(std::move(v)); }
  void error(std::string text) { answer(Failure(std::move(text))); }
  void answer(Result<Value> r) {
    if (!fn_) return;
    auto fn = std::move(fn_);
    fn_ = nullptr;
    fn(std::move(r));
  }

 private:
  Fn fn_;
};

// Text of a value as a page author would read it: strings as they are, the rest as JSON.
inline std::string text(const Value& v) {
  if (v.is_string()) return v.get<std::string>();
  return v.dump(-1, ' ', false, Value::error_handler_t::replace);
}

}  // namespace tw
