#include "platform/gtk/jsvalue.h"

#include <cmath>
#include "platform/glib/own.h"

namespace tw::gtk {

namespace {

constexpr int kDepth = 256;
// A value shared over and over stands for more values than the page holds: forty levels of
// {a: x, b: x} expand to 2^40. A million values take about two seconds to convert.
constexpr std::size_t kValues = 1 << 20;
constexpr double kExact = 9007199254740992.0;  // 2^53: integers below are exact in a double

using glib::Own;
using glib::own;

Value number(double d) {
  if (std::isfinite(d) && std::trunc(d) == d && std::fabs(d) < kExact && !(d == 0 && std::signbit(d)))
    return static_cast<std::int64_t>(d);
  return d;
}

Text bytes(JSCValue* js) {
  std::shared_ptr<GBytes> kept = own(jsc_value_to_string_as_bytes(js));
  if (!kept) return {};
  gsize size = 0;
  auto* data = static_cast<const char*>(g_bytes_get_data(kept.get(), &size));
  return Text(std::string_view(data ? data : "", size), std::move(kept));
}

// JavaScriptCore ends its UTF-8 at the first lone surrogate and drops the rest of the text; the
// web's own rule for such text (USVString) makes each one U+FFFD and keeps everything else.
// toWellFormed does that, and gives a text without surrogates back as it is, at once for text
// kept as Latin-1.
Text text(JSCValue* js) {
  auto whole = own(jsc_value_object_invoke_method(js, "toWellFormed", G_TYPE_NONE));
  return bytes(whole && jsc_value_is_string(whole.get()) ? whole.get() : js);
}

// A short string the cheapest way there is: JSON holds every lone surrogate as an escape, so
// JSON without one is the whole string between its quotes.
std::string name(JSCValue* js) {
  auto json = own(jsc_value_to_json(js, 0));
  std::string_view quoted(json ? json.get() : "");
  if (quoted.size() >= 2 && quoted.find('\\') == std::string_view::npos)
    return std::string(quoted.substr(1, quoted.size() - 2));
  return text(js).str();
}

Result<Value> convert(JSCValue* js, int depth, std::size_t& left);

Result<Value> array(JSCValue* js, int depth, std::size_t& left) {
  auto length = own(jsc_value_object_get_property(js, "length"));
  auto count = static_cast<guint>(jsc_value_to_double(length.get()));
  if (count > left) return Failure("value too large");
  Value out = Value::array();
  for (guint i = 0; i < count; ++i) {
    auto item = own(jsc_value_object_get_property_at_index(js, i));
    auto v = convert(item.get(), depth + 1, left);
    if (!v) return v;
    out.push_back(std::move(*v));
  }
  return out;
}

Result<Value> object(JSCValue* js, int depth, std::size_t& left) {
  Value out = Value::object();
  auto names = own(jsc_value_object_enumerate_properties(js));
  for (auto* name = names.get(); name && *name; ++name) {
    auto item = own(jsc_value_object_get_property(js, *name));
    auto v = convert(item.get(), depth + 1, left);
    if (!v) return v;
    out[*name] = std::move(*v);
  }
  return out;
}

Result<Value> convert(JSCValue* js, int depth, std::size_t& left) {
  if (depth > kDepth) return Failure("value nested too deeply");
  if (left == 0) return Failure("value too large");
  --left;
  if (jsc_value_is_boolean(js)) return Value(static_cast<bool>(jsc_value_to_boolean(js)));
  if (jsc_value_is_number(js)) return number(jsc_value_to_double(js));
  if (jsc_value_is_string(js)) return Value(text(js).str());
  if (jsc_value_is_array(js)) return array(js, depth, left);
  if (jsc_value_is_object(js)) return object(js, depth, left);
  return Value(nullptr);  // undefined and null
}

}  // namespace

bool JSMessage::dictionary() const { return jsc_value_is_object(body_) && !jsc_value_is_array(body_); }

JSCValue* JSMessage::entry(std::string_view key) const {
  if (entry_ && key == key_) return entry_.get();
  key_ = key;
  entry_ = own(jsc_value_object_get_property(body_, key_.c_str()));
  return entry_.get();
}

Message::Kind JSMessage::kind(std::string_view key) const {
  auto* v = entry(key);
  if (jsc_value_is_string(v)) return Kind::string;
  if (jsc_value_is_boolean(v)) return Kind::boolean;
  if (jsc_value_is_number(v)) return Kind::number;
  return Kind::none;
}

std::string JSMessage::string(std::string_view key) const { return name(entry(key)); }

Text JSMessage::text(std::string_view key) const { return tw::gtk::text(entry(key)); }

bool JSMessage::boolean(std::string_view key) const { return jsc_value_to_boolean(entry(key)); }

double JSMessage::number(std::string_view key) const { return jsc_value_to_double(entry(key)); }

Result<Value> fromJS(JSCValue* js) {
  std::size_t left = kValues;
  return convert(js, 0, left);
}

Own<JSCValue> toJS(JSCContext* context, const Value& value) {
  switch (value.type()) {
    case Value::value_t::boolean:
      return own(jsc_value_new_boolean(context, value.get<bool>()));
    case Value::value_t::number_integer:
    case Value::value_t::number_unsigned:
    case Value::value_t::number_float:
      return own(jsc_value_new_number(context, value.get<double>()));
    case Value::value_t::string: {
      // JSC makes its own string from the bytes at once, so they need not be copied first.
      const auto& s = value.get_ref<const std::string&>();
      auto bytes = own(g_bytes_new_static(s.data(), s.size()));
      return own(jsc_value_new_string_from_bytes(context, bytes.get()));
    }
    case Value::value_t::array: {
      auto out = own(jsc_value_new_array(context, G_TYPE_NONE));
      guint i = 0;
      for (const auto& item : value) jsc_value_object_set_property_at_index(out.get(), i++, toJS(context, item).get());
      return out;
    }
    case Value::value_t::object: {
      auto out = own(jsc_value_new_object(context, nullptr, nullptr));
      for (const auto& [key, item] : value.items())
        jsc_value_object_set_property(out.get(), key.c_str(), toJS(context, item).get());
      return out;
    }
    default:
      return own(jsc_value_new_null(context));
  }
}

GVariant* toVariant(const Value& args) {
  GVariantBuilder builder;
  g_variant_builder_init(&builder, G_VARIANT_TYPE_VARDICT);
  for (const auto& [key, item] : args.items()) {
    GVariant* v = nullptr;
    if (item.is_string()) v = g_variant_new_string(item.get_ref<const std::string&>().c_str());
    else if (item.is_boolean()) v = g_variant_new_boolean(item.get<bool>());
    else if (item.is_number()) v = g_variant_new_double(item.get<double>());
    if (v) g_variant_builder_add(&builder, "{sv}", key.c_str(), v);
  }
  return g_variant_builder_end(&builder);
}

}  // namespace tw::gtk
