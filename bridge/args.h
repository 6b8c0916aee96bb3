#pragma once
// Reading a message's arguments: a key counts only when it holds a value of the wanted kind.

#include <optional>
#include <string>

#include "platform/value.h"

namespace tw {

template <class T>
std::optional<T> arg(const Value& msg, const std::string& key) {
  auto it = msg.find(key);
  if (it == msg.end()) return std::nullopt;
  if constexpr (std::is_same_v<T, std::string>) {
    if (it->is_string()) return it->template get<std::string>();
  } else if constexpr (std::is_same_v<T, bool>) {
    if (it->is_boolean()) return it->template get<bool>();
  } else {
    static_assert(std::is_same_v<T, double>, "arguments are strings, booleans or numbers");
    if (it->is_number()) return it->template get<double>();
  }
  return std::nullopt;
}

}  // namespace tw
