#pragma once
// Page values between JavaScriptCore and the program's JSON values, losing nothing a page sends.

#include <jsc/jsc.h>

#include <string>

#include "platform/glib/own.h"
#include "platform/value.h"
#include "platform/web.h"

namespace tw::gtk {

// A body the page posted, its entries read from the page's value as they are asked for.
class JSMessage : public Message {
 public:
  explicit JSMessage(JSCValue* body) : body_(body) {}
  JSMessage(const JSMessage&) = delete;

  bool dictionary() const override;
  Kind kind(std::string_view key) const override;
  std::string string(std::string_view key) const override;
  Text text(std::string_view key) const override;
  bool boolean(std::string_view key) const override;
  double number(std::string_view key) const override;

 private:
  // The entry under the key; kind() and the value asked next look it up once.
  JSCValue* entry(std::string_view key) const;

  JSCValue* body_;
  mutable std::string key_;
  mutable glib::Own<JSCValue> entry_;
};

// Fails for values nested deeper or holding more values than any page message needs (a cycle,
// an object shared over and over).
Result<Value> fromJS(JSCValue* js);

// The value in the context.
glib::Own<JSCValue> toJS(JSCContext* context, const Value& value);

// The arguments of an async function call, as WebKit takes them.
GVariant* toVariant(const Value& args);

}  // namespace tw::gtk
