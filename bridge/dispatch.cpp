#include <string_view>

#include "app/app.h"

namespace tw {

namespace {

using Command = void (App::*)(const Value&, Reply);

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

void App::message(const Value& body, Reply reply) {
  if (!body.is_object()) return reply.error("bad message");
  auto op = body.find("op");
  if (op == body.end() || !op->is_string()) return reply.error("bad message");
  const auto& name = op->get_ref<const std::string&>();
  for (const auto& [command, run] : kCommands)
    if (name == command) return (this->*run)(body, std::move(reply));
  if (!testing) return reply.error("unknown: " + name);
  testOp(name, body, std::move(reply));
}

}  // namespace tw
