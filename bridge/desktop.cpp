#include "app/app.h"
#include "bridge/args.h"

namespace tw {

namespace {

constexpr std::size_t kMostKeys = 64;
constexpr std::size_t kLongest = 200;  // a title, or a row's accelerators

bool fits(const Value& v) { return v.is_string() && v.get_ref<const std::string&>().size() <= kLongest; }

// [[title, accelerators], ...], or nothing where the text is anything else.
std::optional<std::vector<KeyRow>> keyRows(const std::string& text) {
  auto list = Value::parse(text, nullptr, false);
  if (!list.is_array() || list.size() > kMostKeys) return std::nullopt;
  std::vector<KeyRow> rows;
  for (const auto& row : list) {
    if (!row.is_array() || row.size() != 2 || !fits(row[0]) || !fits(row[1])) return std::nullopt;
    rows.push_back({row[0].get<std::string>(), row[1].get<std::string>()});
  }
  return rows;
}

}  // namespace

// The page shows its own texts in the language the menus are in.
void App::language(const Message&, Reply reply) { reply.value(ports_.menuBar.language()); }

// The game's keys as the player has them, for the desktop's list of the program's keys.
void App::keys(const Message& msg, Reply reply) {
  auto text = arg<std::string>(msg, "json");
  auto rows = text ? keyRows(*text) : std::nullopt;
  if (!rows) return reply.error("bad keys");
  ports_.menuBar.keys(std::move(*rows));
  reply.value(true);
}

}  // namespace tw
