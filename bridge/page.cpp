#include "bridge/page.h"

#include <initializer_list>
#include <string_view>

#include "controllers/number.h"

namespace tw {

namespace {

enum class Entry { kept, optional };

std::string json(const std::string& text) {
  return Value(text).dump(-1, ' ', false, Value::error_handler_t::replace);
}

// "KR.name(a,b)", or for an optional entry point "window.KR?.name?.(a,b)"; the arguments are
// JSON texts already.
std::string script(Entry entry, std::string_view name, std::initializer_list<std::string> args) {
  std::string out = entry == Entry::optional ? "window.KR?." : "KR.";
  out += name;
  out += entry == Entry::optional ? "?.(" : "(";
  for (const auto& arg : args) {
    if (&arg != args.begin()) out += ',';
    out += arg;
  }
  return out + ")";
}

}  // namespace

void Page::ready(std::move_only_function<void(Result<Value>)> done) {
  if (web_) web_->call("await KR.app.ready; return true", Value::object(), std::move(done));
}

// The page's contract gives these three calls word for word, so they are written as it does: the
// file name goes as an argument, never into the script's text, and a pad's element names are
// the controller library's own, which need no quoting beyond the contract's.
void Page::openFile(const std::string& name) {
  if (web_) web_->call("await KR.openFile(f)", {{"f", name}}, [](Result<Value>) {});
}

void Page::pad(const std::string& name, float value) {
  if (web_) web_->evaluate("KR.pad('" + name + "'," + number(value) + ")");
}

void Page::padHere() {
  if (web_) web_->evaluate("window.KR&&KR.padHere&&KR.padHere(true)");
}

void Page::padGone(bool held) {
  if (!web_) return;
  web_->evaluate(held ? script(Entry::kept, "padGone", {"true"}) : script(Entry::kept, "padGone", {}));
}

void Page::tablesChanged() {
  if (web_) web_->evaluate(script(Entry::optional, "tablesChanged", {}));
}

void Page::settingsKept(const std::string& name, const std::string& folder) {
  if (web_) web_->evaluate(script(Entry::optional, "settingsKept", {json(name), json(folder)}));
}

void Page::fileUnopened(const std::string& name, const std::string& why) {
  if (web_) web_->evaluate(script(Entry::optional, "fileUnopened", {json(name), json(why)}));
}

void Page::tablesFolderUnshown(const std::string& folder) {
  if (web_) web_->evaluate(script(Entry::optional, "tablesFolderUnshown", {json(folder)}));
}

}  // namespace tw
