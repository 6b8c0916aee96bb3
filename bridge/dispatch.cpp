#include <string_view>

#include "app/app.h"
#include "bridge/args.h"

namespace tw {

namespace {

using Command = void (*)(App&, const Message&, Reply);

template <void (App::*run)(const Message&, Reply)>
void member(App& app, const Message& msg, Reply reply) {
  (app.*run)(msg, std::move(reply));
}

struct Entry {
  std::string_view op;
  Command run;
};

// Tested in this order; the first exact match runs.
constexpr Entry kCommands[] = {
    {"list", member<&App::list>},
    {"save", member<&App::save>},
    {"remove", member<&App::remove>},
    {"reveal", member<&App::reveal>},
    {"getSettings", [](App& app, const Message&, Reply reply) { app.settingsStore.get(std::move(reply)); }},
    {"setSettings", [](App& app, const Message& msg, Reply reply) { app.settingsStore.set(msg, std::move(reply)); }},
    {"playing", member<&App::play>},
    {"rumble", member<&App::rumbleOp>},
    {"full", member<&App::full>},
    {"quit", member<&App::quit>},
    {"language", member<&App::language>},
    {"keys", member<&App::keys>},
};

}  // namespace

void App::message(const Message& body, Reply reply) {
  auto op = body.dictionary() ? arg<std::string>(body, "op") : std::nullopt;
  if (!op) return reply.error("bad message");
  for (const auto& [command, run] : kCommands)
    if (*op == command) return run(*this, body, std::move(reply));
  if (!selfTest) return reply.error("unknown: " + *op);
  selfTest->op(*op, body, std::move(reply));
}

// The listing's text is fetched, so that however long it is, it never holds up the page's messages.
void App::fetched(const std::string& address, Reply reply) {
  if (pageScript(address)) return script(address, std::move(reply));
  // A table the listing had no room for is read when the page needs it.
  if (address.starts_with("table/")) {
    auto entry = entryNamed(address.substr(6));
    if (!entry) return reply.error("no such table");
    return library.read(*entry, std::move(reply));
  }
  if (address != "list") return reply.error("no such address");
  list(true, std::move(reply));
}

}  // namespace tw
