/*
 * Answers typed lookups by key from a JSON body. Callers ask kind first, since the getters
 * dereference the lookup without checking that the key is there.
 */
#pragma once
// A posted body over a JSON value, as the web view hands one over.

#include "platform/web.h"

namespace tw::fake {

struct Message : tw::Message {
  Value body;

  explicit Message(Value v) : body(std::move(v)) {}

  bool dictionary() const override { return body.is_object(); }
  Kind kind(std::string_view key) const override {
    auto it = body.find(key);
    // A body that is not an object also ends up here, because find on it returns end().
    if (it == body.end()) return Kind::none;
    if (it->is_string()) return Kind::string;
    if (it->is_boolean()) return Kind::boolean;
    if (it->is_number()) return Kind::number;
    // Null, arrays and objects count as none, just like a missing key.
    return Kind::none;
  }
  std::string string(std::string_view key) const override { return body.find(key)->get<std::string>(); }
  Text text(std::string_view key) const override { return Text(string(key)); }
  bool boolean(std::string_view key) const override { return body.find(key)->get<bool>(); }
  double number(std::string_view key) const override { return body.find(key)->get<double>(); }
};

}  // namespace tw::fake
