#pragma once
// Page values between JavaScriptCore and the program's JSON values, losing nothing a page sends.

#include <jsc/jsc.h>

#include "platform/value.h"

namespace tw::gtk {

// Fails for values nested deeper or holding more values than any page message needs (a cycle,
// an object shared over and over).
Result<Value> fromJS(JSCValue* js);

// A new reference to the value in the context.
JSCValue* toJS(JSCContext* context, const Value& value);

// The arguments of an async function call, as WebKit takes them.
GVariant* toVariant(const Value& args);

}  // namespace tw::gtk
