#include <string_view>

#include "app/app.h"
#include "bridge/args.h"

namespace tw {

namespace {

using Command = void (App::*)(const Message&, Reply);

struct Entry {
  std::string_view op;
  Command run;
};

// Tested in this order; the first exact match runs.
constexpr Entry kCommands[] = {
    {"list", &App::list},
    {"save", &App::save},
    {"remove", &App::remove},
    {"reveal", &App::reveal},
    {"getSettings", &App::getSettings},
    {"setSettings", &App::setSettings},
    {"playing", &App::play},
    {"rumble", &App::rumbleOp},
    {"full", &App::full},
    {"quit", &App::quit},
};

}  // namespace

void App::message(const Message& body, Reply reply) {
  auto op = body.dictionary() ? arg<std::string>(body, "op") : std::nullopt;
  if (!op) return reply.error("bad message");
  for (const auto& [command, run] : kCommands)
    if (*op == command) return (this->*run)(body, std::move(reply));
  if (!testing) return reply.error("unknown: " + *op);
  testOp(*op, body, std::move(reply));
}

// The listing's text is fetched, so that however long it is, it never holds up the page's messages.
void App::fetched(const std::string& address, Reply reply) {
  if (pageScript(address)) return script(address, std::move(reply));
  if (address != "list") return reply.error("no such address");
  list(true, std::move(reply));
}

}  // namespace tw
