#pragma once
// Reading a message's arguments: a key counts only when it holds a value of the wanted kind.

#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

#include "platform/web.h"

namespace tw {

template <class T>
std::optional<T> arg(const Message& msg, std::string_view key) {
  using Kind = Message::Kind;
  auto kind = msg.kind(key);
  if constexpr (std::is_same_v<T, Text>) {
    if (kind == Kind::string) return msg.text(key);
  } else if constexpr (std::is_same_v<T, std::string>) {
    if (kind == Kind::string) return msg.string(key);
  } else if constexpr (std::is_same_v<T, bool>) {
    if (kind == Kind::boolean) return msg.boolean(key);
  } else {
    static_assert(std::is_same_v<T, double>, "arguments are strings, booleans or numbers");
    if (kind == Kind::number) return msg.number(key);
  }
  return std::nullopt;
}

}  // namespace tw
